// The level table is written by every draw of its chosen values: a test that draws keeps the
// delivered table aside while it lives and puts it back after.
#pragma once

#include "level_table.h"

#include <algorithm>

class CSavedLevelTable {
public:
    CSavedLevelTable() { std::copy(LevelTable, LevelTable + LEVEL_COUNT, m_rows); }
    ~CSavedLevelTable() { std::copy(m_rows, m_rows + LEVEL_COUNT, LevelTable); }
    CSavedLevelTable(const CSavedLevelTable&) = delete;
    CSavedLevelTable& operator=(const CSavedLevelTable&) = delete;

private:
    LevelRow m_rows[LEVEL_COUNT];
};
