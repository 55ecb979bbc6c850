#pragma once

class Dataset;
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
};
