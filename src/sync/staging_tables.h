#pragma once

#include <array>

#include "book/db_connect.h"
#include "book/lf_query.h"

namespace quillo {

// The sync's own tables inside the book: the stamp table, seven staging
// tables that mirror the handheld file's sections, and three mapping tables
// that pair handheld and desktop records from run to run.
struct SynTableDefinition {
  const char* name;
  const char* create;
};

// In creation order.
const std::array<SynTableDefinition, 11>& SynTableDefinitions();

// Creates each table the book does not have yet, with its statement exactly;
// existing tables are never altered, emptied or dropped. The statements'
// results are not checked (a table that could not be created makes the later
// steps that use it fail); an error raised by a step reaches the caller.
void CreateSynTables(TDBConnect* connect, TLfQuery& query);

}  // namespace quillo
