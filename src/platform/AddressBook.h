#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One person of the address book: the name shown and the phone numbers in
// the order the card lists them.
struct AddressBookContact {
    QString name;
    QStringList phoneNumbers;

    friend bool operator==(const AddressBookContact& a, const AddressBookContact& b)
    {
        return a.name == b.name && a.phoneNumbers == b.phoneNumbers;
    }
};

// The phone's contacts, read from a vCard file (a phone's or mail program's
// export) under the data root, outside Documents so the start-up wipe keeps
// it. Only what the app uses is read: each card's name (FN, else N) and its
// TEL values. A missing file is an empty book; a malformed card is skipped;
// a file over the size cap is not read at all.
class AddressBook {
public:
    static constexpr const char* kFileName = "Contacts.vcf";
    // Thousands of cards fit; a phone's export with photos rarely passes it.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    static QString filePath();
    // The book; an empty one with the reason in `problem` when the file is
    // there but cannot be read or is over the cap.
    static QList<AddressBookContact> contacts(QString* problem = nullptr);
    static QList<AddressBookContact> parseVCards(const QByteArray& bytes);
};
