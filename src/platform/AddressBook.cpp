#include "platform/AddressBook.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace {
namespace address_book {

// A card is only trusted this far; a phone export is far smaller.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

struct Line {
    QByteArray name;          // upper case, group dropped ("item1.TEL" -> "TEL")
    QList<QByteArray> params; // upper case, as written ("TYPE=CELL", "QUOTED-PRINTABLE")
    QByteArray value;
};

int valueColon(const QByteArray& line);

bool isQuotedPrintableHead(const QByteArray& line)
{
    const int colon = valueColon(line);
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Unfolds the file into logical lines: a line break followed by a space or
// tab continues the line (RFC 6350), and a quoted-printable value ending in
// "=" continues on the next line (vCard 2.1).
QList<QByteArray> logicalLines(const QByteArray& bytes)
{
    QList<QByteArray> raw = bytes.split('\n');
    for (QByteArray& line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    QList<QByteArray> lines;
    for (int i = 0; i < raw.size(); ++i) {
        const QByteArray& line = raw[i];
        if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last().append(line.mid(1));
            continue;
        }
        lines.append(line);
        // A soft line break of quoted-printable text.
        while (lines.last().endsWith('=') && isQuotedPrintableHead(lines.last()) && i + 1 < raw.size()) {
            lines.last().chop(1);
            lines.last().append(raw[++i]);
        }
    }
    return lines;
}

// The colon that ends the name and parameters; one inside a quoted
// parameter value does not count.
int valueColon(const QByteArray& line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool parseLine(const QByteArray& text, Line* line)
{
    const int colon = valueColon(text);
    if (colon <= 0)
        return false;
    QList<QByteArray> head = text.left(colon).split(';');
    QByteArray name = head.takeFirst().trimmed().toUpper();
    const int dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    line->name = name;
    line->params.clear();
    for (const QByteArray& param : std::as_const(head))
        line->params.append(param.trimmed().toUpper());
    line->value = text.mid(colon + 1);
    return !name.isEmpty();
}

QByteArray paramValue(const Line& line, const QByteArray& key)
{
    for (const QByteArray& param : line.params) {
        if (param.startsWith(key + '='))
            return param.mid(key.size() + 1).replace('"', "");
    }
    return QByteArray();
}

bool isQuotedPrintable(const Line& line)
{
    return line.params.contains("QUOTED-PRINTABLE") || paramValue(line, "ENCODING") == "QUOTED-PRINTABLE";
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

QList<AddressBookContact> AddressBook::contacts()
{
    QFile file(filePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform) << "cannot read the contacts file" << file.fileName() << file.errorString();
        return {};
    }
    if (file.size() > address_book::kMaxFileBytes) {
        qCWarning(lcPlatform) << "the contacts file is too large to read" << file.fileName();
        return {};
    }
    return parseVCards(file.readAll());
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

    for (const QByteArray& text : logicalLines(bytes)) {
        if (text.trimmed().isEmpty())
            continue;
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
            continue;
        }
        if (!inCard)
            continue;
        if (!parsed) {
            broken = true;
            continue;
        }
        if (line.name == "END" && line.value.trimmed().toUpper() == "VCARD") {
            inCard = false;
            if (broken) {
                ++skipped;
                continue;
            }
            const QString name = !formattedName.trimmed().isEmpty() ? formattedName.trimmed() : structuredName;
            if (name.isEmpty() && phones.isEmpty())
                continue;
            contacts.append({name, phones});
            continue;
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
    }
    if (inCard)
        ++skipped;
    if (skipped > 0)
        qCWarning(lcPlatform) << "skipped" << skipped << "malformed contact card(s)";
    return contacts;
}
