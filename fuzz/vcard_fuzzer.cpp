// Feeds arbitrary bytes to the address book's vCard reader, as a file under
// the data root would, and checks what it hands back: every person has a
// name or a number, no number is empty, and neither the people nor their
// texts are more than the input could hold. Slow or greedy readings show as libFuzzer's
// time-outs and memory limit.

#include "platform/AddressBook.h"

#include "FuzzSupport.h"

#include <cstdint>

namespace {

[[noreturn]] void fail(const char* what)
{
    fuzz::fail("vCard reader", what);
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
    const QList<AddressBookContact> contacts = AddressBook::parseVCards(bytes);
    // The shortest card that counts: "BEGIN:VCARD\nN:a\nEND:VCARD".
    if (contacts.size() * 25 > qsizetype(size))
        fail("more people than the input holds cards");
    for (const AddressBookContact& contact : contacts) {
        if (contact.name.isEmpty() && contact.phoneNumbers.isEmpty())
            fail("a person without a name or a number");
        // A decoded text has at most one character per input byte.
        if (contact.name.size() > qsizetype(size))
            fail("a name longer than the input");
        for (const QString& phone : contact.phoneNumbers) {
            if (phone.isEmpty())
                fail("an empty number");
            if (phone.size() > qsizetype(size))
                fail("a number longer than the input");
        }
    }
    return 0;
}
