#include "platform/AddressBook.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <functional>
#include <optional>

namespace {
namespace address_book {

struct Line {
    QByteArray name;   // upper case, group dropped ("item1.TEL" -> "TEL")
    QByteArray params; // upper case, as written, after the name ("TYPE=CELL;QUOTED-PRINTABLE")
    QByteArray value;
};

// Where the name and parameters end, found as the line grows: a colon
// inside a quoted parameter value does not count.
class ValueColon {
public:
    qsizetype find(QByteArrayView line)
    {
        for (; m_colon < 0 && m_scanned < line.size(); ++m_scanned) {
            if (line[m_scanned] == '"')
                m_quoted = !m_quoted;
            else if (line[m_scanned] == ':' && !m_quoted)
                m_colon = m_scanned;
        }
        return m_colon;
    }

private:
    qsizetype m_scanned = 0;
    qsizetype m_colon = -1;
    bool m_quoted = false;
};

// Unfolds the file into logical lines, each handed to `take` in turn: a
// line break followed by a space or tab continues the line (RFC 6350), and
// a quoted-printable value ending in "=" continues on the next line (vCard
// 2.1). Every byte is looked at a bounded number of times.
void forEachLogicalLine(const QByteArray& bytes, const std::function<void(const QByteArray&)>& take)
{
    qsizetype at = 0;
    auto nextRaw = [&bytes, &at]() {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    };
    QByteArray line;
    bool open = false;
    ValueColon colon;
    std::optional<bool> quotedPrintable;
    while (at <= bytes.size()) {
        const QByteArrayView raw = nextRaw();
        if (open && !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
            line.append(raw.sliced(1));
            continue;
        }
        if (open)
            take(line);
        line = raw.toByteArray();
        open = true;
        colon = ValueColon();
        quotedPrintable.reset();
        // A soft line break of quoted-printable text.
        while (line.endsWith('=') && at <= bytes.size()) {
            if (!quotedPrintable) {
                const qsizetype found = colon.find(line);
                if (found < 0)
                    break;
                quotedPrintable = found > 0 && line.left(found).toUpper().contains("QUOTED-PRINTABLE");
            }
            if (!*quotedPrintable)
                break;
            line.chop(1);
            line.append(nextRaw());
        }
    }
    if (open)
        take(line);
}

bool parseLine(const QByteArray& text, Line* line)
{
    const qsizetype colon = ValueColon().find(text);
    if (colon <= 0)
        return false;
    const QByteArrayView head(text.constData(), colon);
    const qsizetype semicolon = head.indexOf(';');
    QByteArray name = head.first(semicolon < 0 ? colon : semicolon).trimmed().toByteArray().toUpper();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    line->name = name;
    line->params = semicolon < 0 ? QByteArray() : head.sliced(semicolon + 1).toByteArray().toUpper();
    line->value = text.mid(colon + 1);
    return !name.isEmpty();
}

// Calls `look` with each parameter, trimmed, until it answers true.
bool anyParam(const Line& line, const std::function<bool(QByteArrayView)>& look)
{
    const QByteArrayView params(line.params);
    for (qsizetype at = 0; at < params.size();) {
        qsizetype end = params.indexOf(';', at);
        if (end < 0)
            end = params.size();
        if (look(params.sliced(at, end - at).trimmed()))
            return true;
        at = end + 1;
    }
    return false;
}

// The value of the first "KEY=value" parameter, quotes dropped.
QByteArray paramValue(const Line& line, QByteArrayView key)
{
    QByteArray value;
    anyParam(line, [&](QByteArrayView param) {
        if (param.size() <= key.size() || !param.startsWith(key) || param[key.size()] != '=')
            return false;
        value = param.sliced(key.size() + 1).toByteArray().replace('"', "");
        return true;
    });
    return value;
}

bool isQuotedPrintable(const Line& line)
{
    return anyParam(line, [](QByteArrayView param) { return param == "QUOTED-PRINTABLE"; })
        || paramValue(line, "ENCODING") == "QUOTED-PRINTABLE";
}

QByteArray decodeQuotedPrintable(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(value[i]);
    }
    return out;
}

// The value's text: quoted-printable undone, then read in the card's
// charset (UTF-8 when none is named or the name is unknown).
QString decodedValue(const Line& line)
{
    const QByteArray bytes = isQuotedPrintable(line) ? decodeQuotedPrintable(line.value) : line.value;
    const QByteArray charset = paramValue(line, "CHARSET");
    if (!charset.isEmpty() && charset != "UTF-8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return QString::fromUtf8(bytes);
}

// Splits a structured value at its unescaped ";" and undoes the escapes.
QStringList components(const QString& value)
{
    QStringList parts(1);
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last().append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

QString unescaped(const QString& value)
{
    return components(value).join(u';');
}

bool hasWideLetters(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80)
            return true;
    }
    return false;
}

// N is "family;given;additional;prefix;suffix". Chinese names read family
// name first without a space; others given name first.
QString nameFromN(const QString& value)
{
    const QStringList parts = components(value);
    const QString family = parts.value(0).trimmed();
    const QString given = parts.value(1).trimmed();
    if (hasWideLetters(family + given))
        return family + given;
    QStringList words;
    for (const QString& word : {parts.value(3), given, parts.value(2), family, parts.value(4)}) {
        if (!word.trimmed().isEmpty())
            words.append(word.trimmed());
    }
    return words.join(u' ');
}

// A TEL value, written plainly or as a "tel:" URI (with its parameters dropped).
QString phoneFromTel(const QString& value)
{
    QString phone = unescaped(value).trimmed();
    if (phone.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        phone = phone.mid(4);
        const int params = phone.indexOf(u';');
        if (params >= 0)
            phone.truncate(params);
        phone = QUrl::fromPercentEncoding(phone.toUtf8());
    }
    return phone.trimmed();
}

} // namespace address_book
} // namespace

QString AddressBook::filePath()
{
    return QDir(AppPaths::dataRoot()).filePath(QString::fromLatin1(kFileName));
}

QList<AddressBookContact> AddressBook::contacts(QString* problem)
{
    QFile file(filePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform) << "cannot read the contacts file" << file.fileName() << file.errorString();
        if (problem)
            *problem = QStringLiteral("无法读取通讯录文件：\n%1").arg(file.fileName());
        return {};
    }
    // Read to one byte past the cap: a pipe or device reports no size.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        qCWarning(lcPlatform) << "the contacts file is too large to read" << file.fileName();
        if (problem)
            *problem = QStringLiteral("通讯录文件超过 %1 MB，无法读取：\n%2").arg(kMaxFileBytes >> 20).arg(file.fileName());
        return {};
    }
    return parseVCards(bytes);
}

QList<AddressBookContact> AddressBook::parseVCards(const QByteArray& bytes)
{
    using namespace address_book;
    QList<AddressBookContact> contacts;
    bool inCard = false;
    bool broken = false;
    QString formattedName;
    QString structuredName;
    QStringList phones;
    int skipped = 0;

    forEachLogicalLine(bytes, [&](const QByteArray& text) {
        if (text.trimmed().isEmpty())
            return;
        Line line;
        const bool parsed = parseLine(text, &line);
        if (parsed && line.name == "BEGIN" && line.value.trimmed().toUpper() == "VCARD") {
            // A card left open is broken: it ends here, unread.
            if (inCard)
                ++skipped;
            inCard = true;
            broken = false;
            formattedName.clear();
            structuredName.clear();
            phones.clear();
            return;
        }
        if (!inCard)
            return;
        if (!parsed) {
            broken = true;
            return;
        }
        if (line.name == "END" && line.value.trimmed().toUpper() == "VCARD") {
            inCard = false;
            if (broken) {
                ++skipped;
                return;
            }
            const QString name = !formattedName.trimmed().isEmpty() ? formattedName.trimmed() : structuredName;
            if (name.isEmpty() && phones.isEmpty())
                return;
            contacts.append({name, phones});
            return;
        }
        if (line.name == "FN")
            formattedName = unescaped(decodedValue(line));
        else if (line.name == "N")
            structuredName = nameFromN(decodedValue(line));
        else if (line.name == "TEL") {
            const QString phone = phoneFromTel(decodedValue(line));
            if (!phone.isEmpty())
                phones.append(phone);
        }
    });
    if (inCard)
        ++skipped;
    if (skipped > 0)
        qCWarning(lcPlatform) << "skipped" << skipped << "malformed contact card(s)";
    return contacts;
}
