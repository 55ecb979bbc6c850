#pragma once

#include <QString>

class Dataset;
class QVariant;
class TDataModule2;

// A bill keeps printing what it was saved with: before it is stored it takes a
// copy of its client, company and currency as they stand now, the amount in
// words and the moment it was issued. The company and currency are remembered
// for the next bill. A failure throws and leaves the bill pending with
// whatever was copied so far.
class BillSnapshot
{
public:
    static void take(TDataModule2 &dm, Dataset &bill);

    // The client as the bill prints it: first name and surnames joined by one
    // blank, whichever are present. A client known by one name only (a firm
    // registered in the surname field) keeps that name.
    static QString clientName(const QVariant &name, const QVariant &surnames);
};
