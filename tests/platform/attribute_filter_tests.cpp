// Which attribute sets the listing filters 0, 16 and 33 let through.
#include <gtest/gtest.h>

#include "platform/common/attribute_filter.h"

namespace {

// Each row gives one attribute value and the answer expected from each of the three filters.
// Together the rows pin down one rule: an entry passes when it has no DOS attribute outside the
// filter's own bits, with an exception for filter 0.
struct FilterCase {
    int attributes;
    bool plainFiles;    // filter 0
    bool folders;       // filter 16
    bool withReadOnly;  // filter 33
};

constexpr int readOnlyFile = readOnlyAttribute | archiveAttribute;

}  // namespace

TEST(AttributeFilter, EachFilterAllowsExactlyItsAttributes) {
    const FilterCase cases[] = {
        {0, true, true, true},  // a file without attributes
        {archiveAttribute, true, false, true},
        {readOnlyAttribute, false, false, true},
        {readOnlyFile, false, false, true},
        {hiddenAttribute, false, false, false},
        {hiddenAttribute | archiveAttribute, false, false, false},
        {systemAttribute, false, false, false},
        {folderAttribute, false, true, false},
        {folderAttribute | readOnlyAttribute, false, false, false},
        {folderAttribute | hiddenAttribute, false, false, false},
        {folderAttribute | archiveAttribute, false, false, false},
    };
    for (const FilterCase& c : cases) {
        // The exception: archive (32) passes although filter 0 has no bits, while read-only (1)
        // does not.
        EXPECT_EQ(filterAllows(c.attributes, 0), c.plainFiles) << "attributes " << c.attributes;
        // An entry with attributes 0 passes here too, so passing filter 16 does not prove that it
        // is a folder.
        EXPECT_EQ(filterAllows(c.attributes, 16), c.folders) << "attributes " << c.attributes;
        // 33 is 32 + 1, so archive and read-only pass alone or together; hidden (2) is left over
        // and fails.
        EXPECT_EQ(filterAllows(c.attributes, 33), c.withReadOnly) << "attributes " << c.attributes;
    }
}

// The expected value is the filter's own answer without the extra bit, so this test relies on the
// table above for the right answers.
TEST(AttributeFilter, BitsOutsideTheDosSetAreNotLookedAt) {
    // Systems keep more bits (Windows: 128 normal, 1024 link, 2048 compressed).
    for (const int extra : {64, 128, 1024, 2048, 0x10000})
        for (const int attributes : {0, archiveAttribute, folderAttribute, readOnlyFile}) {
            // For example, 128 | 32 under filter 0 must pass just as 32 does.
            for (const int filter : {0, 16, 33})
                EXPECT_EQ(filterAllows(attributes | extra, filter), filterAllows(attributes, filter))
                    << "attributes " << attributes << " extra " << extra << " filter " << filter;
        }
}
