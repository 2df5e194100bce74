// The user library: the user's own aircraft and drop size distributions in
// a small database at Prefs.UserLib, created on first use.
//
// The file holds table Info with one row (DBName "TOLMEX User Library",
// Version 1) and, once something was saved, table Aircraft and table
// Dropsize. Names are compared without regard to letter case; aircraft
// names are stored and searched in their 40-character blank-padded form,
// distribution names as the caller gives them.
//
// Every operation opens the database, works and closes it again; each save
// or delete is one transaction. Results are -1 (true) and 0 (false); every
// failure has told the user through the prompt service, except where said.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "core/library/Library.h"
#include "core/scenario/UserData.h"

class QSqlQuery;

inline const QString kUserLibDBName = QStringLiteral("TOLMEX User Library");
constexpr int16_t kUserLibVersion = 1;
inline const QString kUserAircraftTable = QStringLiteral("Aircraft");
inline const QString kUserDSDTable = QStringLiteral("Dropsize");

// Creates the library file at Prefs.UserLib holding Info and its row. The
// file appears whole or not at all; nothing that stands under the name, a
// link or a file, is ever replaced or written through. A link there is
// followed only when it is the user's own or the system's (TrustedTarget),
// for every operation below too. What was checked is what is used: the
// temporary file the library is made in is created new, its mode set
// through its descriptor, and the database opens it, and the library at
// every operation, refusing a link put at the name since (FileLinks), so
// that another user who may write the folder reaches no other file of the
// user's. A path the database cannot open, a folder in the library's place
// and such a link are refused with a box that says which file and why.
int16_t CreateUserLibrary();

// Opens Prefs.UserLib read-only and checks it is a user library of this
// version; with forWriting it is then reopened writable. A missing file is
// offered for creation ("User Library does not exist. Create?"). On false
// db is closed and the user was told (or declined to create the file).
int16_t OpenUserLibrary(Database& db, bool forWriting = false);

// Opens the named table's rows in stored order, rs before the first row,
// each row's rowid in column "rowid". False without a message when the
// table does not exist; false after the error box on any other failure.
int16_t OpenUserTable(Database& db, const QString& table, QSqlQuery& rs);

// The names of the entries of a table (kUserAircraftTable or kUserDSDTable)
// in stored order, the library opened read-only; nothing but the names is
// read. An entry whose name cannot be used (none, a number, binary data, a
// NUL character, far too long) is left out, and one box names each such
// entry by its row. An absent table lists nothing. False when the library
// could not be opened or the table read (the user was told).
int16_t ListUserEntries(const QString& table, QStringList& names);

// The two steps of the creation, on an open database.
int16_t CreateInfoTable(Database& db);
int16_t WriteInfoRecord(Database& db);

// Add the entry tables to an existing library (opened for writing here).
int16_t CreateUserAircraftTable();
int16_t CreateUserDSDTable();

// Writes the aircraft under its name, asking before replacing an entry of
// that name. True when a row was written.
int16_t SaveUserAircraft(const AircraftData& aircraft);
// Deletes the first entry of that name (as given, not padded). True when
// one was deleted; "There are no Aircraft ..." or "Specified Aircraft not
// found." otherwise.
int16_t DeleteUserAircraft(const QString& name);
// Fills the aircraft from the entry of that name: Source 1, the stored name
// in 40 characters with the length of its trimmed form; Reserved, PropEff
// and DragCoeff are kept. False, silently and with the record unchanged,
// when there is no such entry or table. A damaged entry (a field holding a
// text where a number belongs, or far more than an entry holds) is refused
// with a box naming the entry and the field; only the fields read are
// fetched from the file, and one far larger than an entry holds is
// measured, never fetched. So is a value that is not a finite number (or
// one beyond a 32-bit float), and a name that another entry's matches but
// for letter case.
int16_t ReadUserAircraft(const QString& name, AircraftData& aircraft);

// Writes the first numDrop values of each array under name, asking before
// replacing an entry of that name. numDrop must lie in 0 .. 100 and within
// both arrays, and the name may hold at most 40 characters; otherwise
// nothing is written and the result is false. A diameter or fraction that
// is negative or not finite, which a read would refuse, is refused with a
// box.
int16_t SaveUserDSD(const QString& name, int16_t numDrop, std::span<const float> diam,
                    std::span<const float> frac);
int16_t DeleteUserDSD(const QString& name);
// Fills numDrop and the arrays from the entry of that name and sets name to
// the stored name. At most as many values are copied as an array holds or
// the entry stores; elements beyond keep theirs. An entry whose class count
// is missing, not a number, or outside 0 .. 100 or beyond the arrays is
// refused with a message, as is one whose Diam or MassFrac holds fewer
// values than its classes, a damaged entry (see ReadUserAircraft) and a
// diameter or fraction that is negative or not finite. On false every
// target is unchanged.
int16_t ReadUserDSD(QString& name, int16_t& numDrop, std::span<float> diam, std::span<float> frac);
