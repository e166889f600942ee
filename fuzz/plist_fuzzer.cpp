// Feeds arbitrary bytes to the property-list reader of the Documents files:
// it answers a dictionary or nothing, and whatever dictionary it answers,
// written back as XML, reads again as the same dictionary once more.

#include "PublicClasses/Store/SaveFileManager.h"

#include "FuzzSupport.h"

#include <cstdint>

namespace {

[[noreturn]] void fail(const char* what)
{
    fuzz::fail("property-list reader", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> read = SaveFileManager::dictionaryFromPropertyList(bytes);
    if (!read)
        return 0;
    // The first writing settles what the XML form keeps (a date or a UID,
    // which the reader has no value for, is dropped); from then on a round
    // trip changes nothing.
    const QByteArray written = SaveFileManager::propertyListFromDictionary(*read);
    const std::optional<QVariantMap> again = SaveFileManager::dictionaryFromPropertyList(written);
    if (!again)
        fail("a dictionary it read and wrote does not read back");
    if (SaveFileManager::propertyListFromDictionary(*again) != written)
        fail("a second round trip changed the dictionary");
    return 0;
}
