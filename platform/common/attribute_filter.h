// The DOS file attributes and which of them a folder listing's filter allows.
#pragma once

constexpr int readOnlyAttribute = 1;
constexpr int hiddenAttribute = 2;
constexpr int systemAttribute = 4;
constexpr int folderAttribute = 16;
constexpr int archiveAttribute = 32;
constexpr int dosAttributes = readOnlyAttribute | hiddenAttribute | systemAttribute | folderAttribute |
                              archiveAttribute;

// True when the filter allows every DOS attribute set (other bits are not
// looked at): filter 0 allows plain files, archived or not; any other filter
// allows exactly its own bits.
bool filterAllows(int attributes, int filter);
