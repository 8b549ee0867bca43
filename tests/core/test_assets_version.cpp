// The Windows resource script compiles with windres into exactly the icon
// group and the version resource the program file should carry.

#include "test_assets_bytes.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace asset_bytes;

// Numeric resource type ids from the Windows resource format, compared against the type field read
// from each .res header.
constexpr std::uint32_t kRtIcon = 3, kRtGroupIcon = 14, kRtVersion = 16;

// Rounds an offset up to the next multiple of 4: 13 becomes 16 and 16 stays 16. Both .res entries
// and version nodes start on such boundaries.
std::size_t aligned(std::size_t at) { return (at + 3) & ~std::size_t(3); }

// A UTF-16 text of the resource file (ASCII only here), up to its null.
std::string utf16(const Bytes& b, std::size_t at, std::size_t* end = nullptr) {
    std::string text;
    // Each 16-bit unit is narrowed to one char, so only ASCII text survives. The loop needs a zero
    // unit inside the buffer to stop.
    for (; u16(b, at) != 0; at += 2) text += char(u16(b, at));
    // end is set past the two-byte terminator, so a caller can align from there to reach the
    // value.
    if (end) *end = at + 2;
    return text;
}

// One entry of the compiled .res file: the numeric type, name and language from its header, and
// its own copy of the data bytes.
struct Resource {
    std::uint32_t type, name, language;
    Bytes data;
};

// A .res file: headers with numeric type and name, each entry 4-aligned.
std::vector<Resource> readResources(const Bytes& b) {
    std::vector<Resource> all;
    for (std::size_t at = 0; at < b.size();) {
        // Header layout read here: data size at 0, header size at 4, type id at 10 and name id at
        // 14, each after a 0xFFFF marker, and language at 22.
        const std::uint32_t dataSize = u32(b, at), headerSize = u32(b, at + 4);
        EXPECT_EQ(u16(b, at + 8), 0xFFFFu) << "numeric type";
        EXPECT_EQ(u16(b, at + 12), 0xFFFFu) << "numeric name";
        const std::uint32_t type = u16(b, at + 10), name = u16(b, at + 14);
        const std::uint32_t language = u16(b, at + 22);
        const std::size_t data = at + headerSize;
        // Entries of type 0 are dropped, so the vector holds only the typed entries that the tests
        // index from 0.
        if (type != 0) all.push_back({type, name, language, Bytes(b.begin() + data, b.begin() + data + dataSize)});
        // The next header starts at the 4-aligned end of this data. For example, data at 32 with 5
        // bytes puts the next header at 40.
        at = aligned(data + dataSize);
    }
    return all;
}

// A node of the version information: key, value bytes, children.
struct Node {
    std::string key;
    // valueLength counts 16-bit units when type is 1 and bytes otherwise, as readNode's valueBytes
    // shows.
    std::uint32_t valueLength = 0, type = 0;
    // An absolute offset into the resource bytes, not a copy; tests read the value through u16/u32
    // or utf16 at this offset.
    std::size_t value = 0;
    std::vector<Node> children;
};

Node readNode(const Bytes& b, std::size_t at) {
    // The node's first word is its total size in bytes, children included, so end bounds the child
    // loop.
    const std::size_t end = at + u16(b, at);
    Node node;
    node.valueLength = u16(b, at + 2);
    node.type = u16(b, at + 4);
    std::size_t after = 0;
    node.key = utf16(b, at + 6, &after);
    // The value starts at the 4-aligned offset after the key's terminator.
    node.value = aligned(after);
    // Text values (type 1) count 16-bit units, so a valueLength of 4 covers 8 bytes. Binary values
    // count bytes.
    const std::size_t valueBytes = node.type == 1 ? 2 * node.valueLength : node.valueLength;
    // Children follow the aligned value. Each child's own length word gives the jump to the next
    // child, until this node's length is used up.
    for (std::size_t child = aligned(node.value + valueBytes); child < end;) {
        node.children.push_back(readNode(b, child));
        child = aligned(child + u16(b, child));
    }
    return node;
}

// For each test, the fixture compiles the resource script with windres, parses the .res output
// into resources_ and deletes the file.
class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        // An empty VORNISCALE_WINDRES means the tool is absent, so every test is skipped instead
        // of failed.
        const std::string windres = VORNISCALE_WINDRES;
        if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
        const std::string assets = VORNISCALE_ASSETS_DIR;
        // Tests run in parallel, from several build folders: each gets its own file.
        const std::string out = testing::TempDir() + "/vorniscale-" + std::to_string(getpid()) +
                                "-" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".res";
        // The C++ compiler stands in for the MinGW preprocessor, which may be
        // missing; the icon is found next to the script, as in the real build.
        const std::string command =
            "\"" + windres + "\" --preprocessor=\"" + VORNISCALE_RC_PREPROCESSOR +
            "\" --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED"
            " -i \"" + assets + "/vorniscale.rc\" -O res -o \"" + out + "\"";
        // A nonzero exit fails SetUp and prints the command. The output is read only after windres
        // succeeds.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        resources_ = readResources(readFile(out));
        std::filesystem::remove(out);
    }

    // Entries in file order. The tests expect the icons at 0 to 2, the group at 3 and the version
    // at 4.
    std::vector<Resource> resources_;
};

TEST_F(VersionResource, HoldsTheIconGroupAndVersionOnly) {
    // Stops before any indexing if the count differs.
    ASSERT_EQ(resources_.size(), 5u);
    const Bytes ico = readAsset("vorniscale.ico");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resources_[i].type, kRtIcon);
        EXPECT_EQ(resources_[i].language, 0u);
        // An .ico file has a 6-byte header, then 16-byte entries with the size at +8 and the file
        // offset at +12. For i = 1 the entry is at 22, the size is read from 30 and the offset
        // from 34.
        const std::size_t offset = u32(ico, 6 + 16 * i + 12), size = u32(ico, 6 + 16 * i + 8);
        EXPECT_EQ(resources_[i].data, Bytes(ico.begin() + offset, ico.begin() + offset + size));
    }

    const Resource& group = resources_[3];
    EXPECT_EQ(group.type, kRtGroupIcon);
    EXPECT_EQ(group.name, 1u);
    EXPECT_EQ(group.language, 0u);  // neutral
    // The image count sits at offset 4 of the group's 6-byte header and must be 3 before the
    // entries are read.
    ASSERT_EQ(u16(group.data, 4), 3u);
    const std::uint32_t bytes[] = {304, 744, 296}, bits[] = {1, 4, 4};
    for (int i = 0; i < 3; ++i) {
        // Group entries are 14 bytes each: bit count at +6, byte size at +8 and icon id at +12.
        // The id must match the name of the icon resource at the same index. For i = 2 the entry
        // is at 34.
        const std::size_t e = 6 + 14 * i;
        EXPECT_EQ(u16(group.data, e + 6), bits[i]);
        EXPECT_EQ(u32(group.data, e + 8), bytes[i]);
        EXPECT_EQ(u16(group.data, e + 12), resources_[i].name);
    }

    EXPECT_EQ(resources_[4].type, kRtVersion);
    EXPECT_EQ(resources_[4].name, 1u);
    EXPECT_EQ(resources_[4].language, 1033u);
}

TEST_F(VersionResource, FixedPartThenTranslationThenSixStrings) {
    ASSERT_EQ(resources_.size(), 5u);
    const Bytes& b = resources_[4].data;
    const Node root = readNode(b, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // The root value must be 52 bytes, which the loop below reads as 13 32-bit words.
    ASSERT_EQ(root.valueLength, 52u);
    const std::uint32_t fixed[] = {0xFEEF04BD, 0x00010000, 0x00010000, 0, 0x00010000, 0,
                                   0, 0, 4, 1, 0, 0, 0};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(u32(b, root.value + 4 * i), fixed[i]) << "field " << i;

    // windres writes VarFileInfo first and StringFileInfo second, and the indexes below rely on
    // that order.
    ASSERT_EQ(root.children.size(), 2u);
    const Node& var = root.children[0];
    EXPECT_EQ(var.key, "VarFileInfo");
    ASSERT_EQ(var.children.size(), 1u);
    EXPECT_EQ(var.children[0].key, "Translation");
    ASSERT_EQ(var.children[0].valueLength, 4u);
    EXPECT_EQ(u16(b, var.children[0].value), 0x0409u);
    EXPECT_EQ(u16(b, var.children[0].value + 2), 0x04B0u);

    const Node& strings = root.children[1];
    EXPECT_EQ(strings.key, "StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    EXPECT_EQ(strings.children[0].key, "040904B0");
    std::vector<std::pair<std::string, std::string>> found;
    // The pairs are collected in file order, so comparing them with expected checks the order as
    // well as the contents.
    for (const Node& s : strings.children[0].children) found.emplace_back(s.key, utf16(b, s.value));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", "."},        {"ProductName", "QUORVANTEL"},
        {"FileVersion", "1.00"},     {"ProductVersion", "1.00"},
        {"InternalName", "vorniscale"}, {"OriginalFilename", "vorniscale.exe"},
    };
    EXPECT_EQ(found, expected);
}

} // namespace
