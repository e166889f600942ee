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
// TEL values. A missing file is an empty book; a malformed card is skipped.
class AddressBook {
public:
    static constexpr const char* kFileName = "Contacts.vcf";

    static QString filePath();
    static QList<AddressBookContact> contacts();
    static QList<AddressBookContact> parseVCards(const QByteArray& bytes);
};
