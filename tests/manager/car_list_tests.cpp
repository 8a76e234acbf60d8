// Car lists: counting selections, the selection sort and its tie rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "manager/car_list.h"

namespace {

// The part of a car that the sort and the counter look at. Tests write rows in the order they want
// before sorting, managerWith turns them into car records, and ids reads the resulting order back.
// A row without a third value is unselected.
struct Row {
    std::string id;
    std::string name;
    bool selected = false;
};

// Fills one list of a fresh manager and leaves its other lists alone. The count is raised before
// it is used as an index, so records run from 1 to count and slot 0 stays unused. There must be no
// more rows than a list can hold, since nothing here checks it.
std::unique_ptr<Manager> managerWith(const std::vector<Row>& rows, int list = 0) {
    auto manager = std::make_unique<Manager>();
    CarList& cars = manager->carLists[list];
    for (const Row& row : rows) {
        CarEntry& car = cars.cars[++cars.count];
        car.id = row.id;
        car.name = row.name;
        car.selected = row.selected ? 0xFF : 0;
        // The file name and the location are derived from the row, so each record carries marks of
        // its own. After a sort, location still tells the position the car started from.
        car.files[1] = "CAR" + row.id + ".RES";
        car.fileCount = 1;
        car.location = static_cast<std::int16_t>(cars.count);
    }
    return manager;
}

// Reads positions 1 to count only; records left behind a lowered count do not show up.
std::vector<std::string> ids(const Manager& manager, int list = 0) {
    std::vector<std::string> result;
    const CarList& cars = manager.carLists[list];
    for (int i = 1; i <= cars.count; ++i) result.push_back(cars.cars[i].id);
    return result;
}

}  // namespace

TEST(CountSelected, CountsSetFlagsOfUsedCarsOnly) {
    EXPECT_EQ(countSelected(*managerWith({}), 0), 0);
    EXPECT_EQ(countSelected(*managerWith({{"aaaa", "A", true}, {"bbbb", "B", true}}), 0), 2);
    auto manager = managerWith({{"aaaa", "A", true}, {"bbbb", "B", false}, {"cccc", "C", true}}, 1);
    EXPECT_EQ(countSelected(*manager, 1), 2);
    // The cars went into list 1, so a count that ignored its list argument would give 2 here.
    EXPECT_EQ(countSelected(*manager, 0), 0);
    // Records beyond count keep old values and are never counted.
    manager->carLists[1].count = 1;
    // The third car still has its flag set but now lies past the end, leaving only the first.
    EXPECT_EQ(countSelected(*manager, 1), 1);
    // Any nonzero flag counts.
    manager->carLists[1].cars[1].selected = 1;
    EXPECT_EQ(countSelected(*manager, 1), 1);
}

// The last argument picks the key: 0 sorts by name, a nonzero value by id. Without folding,
// "Charlie" would come before "bravo" and the first result would be echo, alfa, mike, zulu.
TEST(SortCarList, OrdersByFoldedNameOrId) {
    const std::vector<Row> rows = {{"zulu", "delta"}, {"alfa", "Charlie"}, {"mike", "bravo"}, {"echo", "Alpha"}};
    auto byName = managerWith(rows);
    sortCarList(*byName, 0, 0);
    EXPECT_EQ(ids(*byName), (std::vector<std::string>{"echo", "mike", "alfa", "zulu"}));
    auto byId = managerWith(rows);
    sortCarList(*byId, 0, 0xFF);
    EXPECT_EQ(ids(*byId), (std::vector<std::string>{"alfa", "echo", "mike", "zulu"}));
}

TEST(SortCarList, KeysCompareAsUnsignedBytesAndPrefixesFirst) {
    // "car" is a prefix of "card"; 0xE9 sorts after every ASCII letter; only
    // A-Z fold, so "[" (0x5B) stays before "a" although "Z" (0x5A) folds up.
    auto manager = managerWith({{"aaa1", "card"},
                                {"aaa2", "\xE9t\xE9"},
                                {"aaa3", "car"},
                                {"aaa4", "Zed"},
                                {"aaa5", "[x]"},
                                {"aaa6", "apple"}});
    // Compared as signed chars, 0xE9 would be negative and put aaa2 first instead of last.
    sortCarList(*manager, 0, 0);
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"aaa5", "aaa6", "aaa3", "aaa1", "aaa4", "aaa2"}));
}

// All names are equal, so the ids alone can produce this order. The flag is 1 here, not 0xFF, and
// still selects the ids.
TEST(SortCarList, ShorterIdSortsBeforeLongerOnesItBegins) {
    auto manager = managerWith({{"abcd", "x"}, {"abc", "x"}, {"ab", "x"}, {"abca", "x"}});
    sortCarList(*manager, 0, 1);
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"ab", "abc", "abca", "abcd"}));
}

TEST(SortCarList, EqualKeysFollowTheExchangesNotAStableOrder) {
    // Position 1 takes "Alpha" from position 3, sending u1 to the end: a
    // stable sort would give u1 before u2.
    auto manager = managerWith({{"uuu1", "Untitled"}, {"uuu2", "untitled"}, {"aaaa", "Alpha"}});
    sortCarList(*manager, 0, 0);
    EXPECT_EQ(ids(*manager), (std::vector<std::string>{"aaaa", "uuu2", "uuu1"}));

    // Three equal keys after one smaller one: the first exchange sends u1
    // behind u2 and u3, and no later pass moves an equal key.
    auto ties = managerWith({{"uuu1", "x"}, {"uuu2", "X"}, {"uuu3", "x"}, {"aaaa", "a"}});
    sortCarList(*ties, 0, 0);
    EXPECT_EQ(ids(*ties), (std::vector<std::string>{"aaaa", "uuu2", "uuu3", "uuu1"}));
}

TEST(SortCarList, EndsInTheOrderOfThePlainSelectionSort) {
    // Full lists of names with many equal keys (other letter cases, empty
    // names, prefixes, high bytes), and the ids: the order must be that of the
    // selection sort run on the folded keys themselves.
    const char* const parts[] = {"", "a", "A", "ab", "Ab", "b", "\xE9", "a b", "B"};
    // A fixed seed gives the same lists on every run. It is carried on from round to round, so the
    // rounds differ, and unsigned arithmetic makes the overflow wrap in a defined way.
    std::uint32_t seed = 7;
    for (int round = 0; round < 20; ++round) {
        std::vector<Row> rows;
        for (int i = 0; i < maxCarsPerList; ++i) {
            // The picks below use shifted-down bits because the lowest bits of such a generator
            // repeat after very few steps.
            seed = seed * 1664525u + 1013904223u;
            std::string id = std::to_string(i);
            id.insert(id.begin(), 'c');
            // Ids are otherwise unique (c0, c1, ...). Rounds 3, 7, 11, 15 and 19 sort by id, so
            // they need ids that collide: the nine parts fold to six different keys.
            if (round % 4 == 3) id = std::string(parts[(seed >> 8) % std::size(parts)]) + "z";
            rows.push_back(
                {id, std::string(parts[(seed >> 12) % std::size(parts)]) + parts[(seed >> 20) % std::size(parts)]});
        }
        const bool byId = round % 2 == 1;
        // Both vectors are exchanged in step: keys decides the order, while expected keeps the
        // unfolded id and name, which tell apart cars whose keys are equal.
        std::vector<std::string> keys, expected;
        for (const Row& row : rows) {
            std::string key = byId ? row.id : row.name;
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            keys.push_back(key);
            expected.push_back(row.id + "/" + row.name);
        }
        // Plain char may be signed, hence the casts; a shorter key that begins a longer one counts
        // as less.
        auto less = [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
        };
        // Writing i + 1 < size avoids size() - 1, which would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            // The strict comparison keeps the earliest of several equal smallest keys. Using "not
            // greater" would pick the last one and change the order of ties.
            std::size_t m = i;
            for (std::size_t j = i + 1; j < keys.size(); ++j)
                if (less(keys[j], keys[m])) m = j;
            std::swap(keys[i], keys[m]);
            std::swap(expected[i], expected[m]);
        }
        auto manager = managerWith(rows);
        sortCarList(*manager, 0, byId ? 0xFF : 0);
        std::vector<std::string> sorted;
        for (int i = 1; i <= manager->carLists[0].count; ++i)
            sorted.push_back(manager->carLists[0].cars[i].id + "/" + manager->carLists[0].cars[i].name);
        // Stops at the first round that differs, since later ones would only repeat the failure.
        ASSERT_EQ(sorted, expected) << "round " << round;
    }
}

TEST(SortCarList, KeepsRecordsWholeAndLeavesShortListsAlone) {
    auto manager = managerWith({{"bbbb", "B", true}, {"aaaa", "A", false}});
    manager->carLists[0].cars[1].author = "Ada";
    sortCarList(*manager, 0, 0);
    const CarEntry& first = manager->carLists[0].cars[1];
    const CarEntry& second = manager->carLists[0].cars[2];
    EXPECT_EQ(first.id, "aaaa");
    EXPECT_EQ(first.selected, 0);
    // Location 2 is where managerWith put this car, so the whole record moved and not just its id
    // and name.
    EXPECT_EQ(first.location, 2);
    EXPECT_EQ(second.id, "bbbb");
    EXPECT_EQ(second.selected, 0xFF);
    EXPECT_EQ(second.author, "Ada");
    EXPECT_EQ(second.files[1], "CARbbbb.RES");
    EXPECT_EQ(second.location, 1);

    for (int count : {0, 1}) {
        auto small = managerWith({{"zzzz", "Z"}, {"aaaa", "A"}});
        // Both records are filled in first and the count is lowered afterwards. They stand in the
        // wrong order, so a sort that reached past count would exchange them and be noticed.
        small->carLists[0].count = static_cast<std::int16_t>(count);
        sortCarList(*small, 0, 0);
        EXPECT_EQ(small->carLists[0].cars[1].id, "zzzz");
        EXPECT_EQ(small->carLists[0].cars[2].id, "aaaa") << "records beyond count are left alone";
    }
}

TEST(SortCarList, SortsOnlyTheListNamed) {
    auto manager = managerWith({{"bbbb", "B"}, {"aaaa", "A"}}, 1);
    // Both lists start with the same unsorted cars, so sorting the wrong one, or both, would show
    // in the checks below.
    manager->carLists[0] = manager->carLists[1];
    sortCarList(*manager, 1, 0);
    EXPECT_EQ(ids(*manager, 1), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(ids(*manager, 0), (std::vector<std::string>{"bbbb", "aaaa"}));
}
