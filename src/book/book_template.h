#pragma once

#include <string>
#include <vector>

namespace quillo {

// The desktop book as the desktop program's blank-book template makes it,
// written as Jet statements that go through the book engine.
//
// A book of an older structure version has the tables and columns that books
// of that version had: what a later upgrade step adds is missing, and the
// columns a later step widens are narrower. The version must be one of
// KnownBookVersions.

// The CREATE TABLE statements of a book of `version`, in creation order.
std::vector<std::string> BookTableStatements(const std::string& version);

// The preset rows of a new book of `version`: the system rows, currencies
// with their transaction objects, the names of account and transaction types
// and the preset categories.
std::vector<std::string> BookPresetStatements(const std::string& version);

// The rows an older book carries in use, chosen so that every upgrade step
// from `version` on has something to change: names with leading and trailing
// spaces, the old category frequencies, accounts without the later flags,
// descriptions the later steps copy, an open-end fund named the old way,
// duplicate account-group rows. Empty for the current version.
std::vector<std::string> OldBookSampleStatements(const std::string& version);

// The tables of the public database "lflink.mdb" with a few rows each:
// trading fees, security prices and bank deposit rates.
std::vector<std::string> PublicDatabaseStatements();

// The tables of the public database that a book links, in linking order.
const std::vector<std::string>& LinkedTableNames();

}  // namespace quillo
