#pragma once
// One consistent view of the database for a series of reads on one connection: a read
// transaction, begun at once, so that every statement of the connection until the snapshot goes
// sees the database as it was at that moment. Other connections write on meanwhile (WAL) and
// their changes stay unseen. Inside a transaction of the connection it adds nothing: that one
// already is a snapshot. The destructor never throws.
//
//     ReadSnapshot snapshot(db);
//     if (!snapshot.isActive()) ... the error is kept on the connection ...
//     ... several queries that must agree with each other ...

class CADODataBase;

class ReadSnapshot
{
public:
    explicit ReadSnapshot(CADODataBase& database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // False when the read transaction could not be begun (the error is kept on the connection).
    bool isActive() const { return m_active; }

private:
    CADODataBase& m_database;
    bool m_active = false;
    bool m_own = false; // this object began the transaction and ends it
};
