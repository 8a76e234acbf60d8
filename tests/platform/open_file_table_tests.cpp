// The open-file table on its own: handle numbers, the capacity, stale handles
// and the entry closed when the table is full.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/open_file_table.h"

namespace {

struct FakeEntry {
    int id = 0;
};

std::vector<int> closedIds;
void recordClose(const FakeEntry& entry) { closedIds.push_back(entry.id); }

}  // namespace

TEST(OpenFileTable, HandlesFindTheirOwnEntries) {
    OpenFileTable<FakeEntry> table(recordClose);
    File first, second;
    ASSERT_TRUE(table.add(first, FakeEntry{1}));
    ASSERT_TRUE(table.add(second, FakeEntry{2}));
    EXPECT_NE(first.handle, 0);
    EXPECT_NE(first.handle, second.handle);
    ASSERT_NE(table.find(first), nullptr);
    EXPECT_EQ(table.find(first)->id, 1);
    EXPECT_EQ(table.find(second)->id, 2);
    EXPECT_EQ(table.find(File{}), nullptr);
}

TEST(OpenFileTable, ARemovedHandleIsNotReusedForTheNextFile) {
    OpenFileTable<FakeEntry> table(recordClose);
    File file;
    ASSERT_TRUE(table.add(file, FakeEntry{1}));
    const File stale = file;
    table.remove(file);
    EXPECT_EQ(file.handle, 0);
    EXPECT_EQ(table.find(stale), nullptr);
    File next;
    ASSERT_TRUE(table.add(next, FakeEntry{2}));
    EXPECT_NE(next.handle, stale.handle);
    EXPECT_EQ(table.find(stale), nullptr);
    // Removing a handle that is not open only clears it.
    File unknown{stale.handle};
    table.remove(unknown);
    EXPECT_EQ(unknown.handle, 0);
    EXPECT_EQ(table.find(next)->id, 2);
}

TEST(OpenFileTable, AFullTableClosesTheRefusedEntry) {
    closedIds.clear();
    OpenFileTable<FakeEntry> table(recordClose);
    std::vector<File> files(maxOpenFiles);
    for (int i = 0; i < maxOpenFiles; ++i) {
        EXPECT_FALSE(table.full());
        ASSERT_TRUE(table.add(files[i], FakeEntry{i}));
    }
    EXPECT_TRUE(table.full());
    File refused{99};
    EXPECT_FALSE(table.add(refused, FakeEntry{1000}));
    EXPECT_EQ(refused.handle, 0);
    EXPECT_EQ(closedIds, std::vector<int>{1000});
    // Every entry is still reachable; one freed place takes one more file.
    for (int i = 0; i < maxOpenFiles; ++i) EXPECT_EQ(table.find(files[i])->id, i);
    table.remove(files[10]);
    EXPECT_FALSE(table.full());
    File again;
    EXPECT_TRUE(table.add(again, FakeEntry{2000}));
    EXPECT_EQ(table.find(again)->id, 2000);
    EXPECT_EQ(closedIds.size(), 1u);
}
