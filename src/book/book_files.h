#pragma once

#include <string>

#include "book/book_version.h"
#include "book/db_connect.h"

namespace quillo {

// Creates the book file `path` of structure `version` (one of
// KnownBookVersions) from the blank-book template: its tables, its preset
// rows and, for an older version, the rows that version's books carry for the
// upgrade steps to change. Raises EngineError (or std::invalid_argument for an
// unknown version) and leaves no file behind when anything fails; a file that
// already exists is never touched.
void CreateBookFile(const std::string& path, const std::string& version = kCurrentBookVersion);

// Creates the public database "lflink.mdb" at `path` with its three tables
// and a few rows each. Raises EngineError; leaves no file behind on failure.
void CreatePublicDatabaseFile(const std::string& path);

// Creates the workgroup file "lf.mdw" at `path`: a database file holding the
// workgroup user. Raises EngineError; leaves no file behind on failure.
void CreateWorkgroupFile(const std::string& path);

// Deletes every linked table of the open book and links the three tables of
// the public database `public_path` under their own names, in linking order.
// Raises EngineError.
void LinkPublicTables(TDBConnect& connect, const std::string& public_path);

// The connection string that opens a database file for creation and
// inspection by the tools, without workgroup credentials.
std::string PlainConnectionString(const std::string& path);

}  // namespace quillo
