// No include circle in the product: a class's header and source count as one
// place, and no place may include, however indirectly, a place that includes
// it back. The folders are floors as well: the program's top (app/) above the
// screens (games/, scores/), above the shared shell and platform (shell/),
// above the pictures and sounds (assets/); a folder includes only the floors
// below it. Read from the source tree, so a new #include that closes a circle
// or reaches upwards fails here and not only in a reviewer's eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using IncludeGraph = std::map<std::string, std::set<std::string>>;

// "app/shell.h" and "app/shell.cpp" are both "app/shell".
std::string place_of(const std::string& path)
{
    return fs::path(path).replace_extension().generic_string();
}

// The places of the given folders under root, each with the places it
// includes by "..." (only those found in the same folders).
IncludeGraph read_include_graph(const fs::path& root, const std::vector<std::string>& folders)
{
    std::map<std::string, std::vector<std::string>> includes_of_file;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            auto& includes = includes_of_file[fs::relative(entry.path(), root).generic_string()];
            std::ifstream in(entry.path());
            std::smatch match;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, match, include_line))
                    includes.push_back(match[1]);
            }
        }
    }
    IncludeGraph graph;
    for (const auto& [file, includes] : includes_of_file) {
        auto& edges = graph[place_of(file)];
        for (const std::string& included : includes) {
            if (includes_of_file.count(included) && place_of(included) != place_of(file))
                edges.insert(place_of(included));
        }
    }
    return graph;
}

// One circle as the places along it ("a -> b -> a"), or empty when there is none.
std::string find_circle(const IncludeGraph& graph)
{
    enum class Mark { unseen, on_path, done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path;
    std::string circle;
    auto visit = [&](auto&& self, const std::string& place) -> bool {
        mark[place] = Mark::on_path;
        path.push_back(place);
        const auto edges = graph.find(place);
        if (edges != graph.end()) {
            for (const std::string& next : edges->second) {
                if (mark[next] == Mark::on_path) {
                    auto from = std::find(path.begin(), path.end(), next);
                    for (; from != path.end(); ++from)
                        circle += *from + " -> ";
                    circle += next;
                    return true;
                }
                if (mark[next] == Mark::unseen && self(self, next))
                    return true;
            }
        }
        path.pop_back();
        mark[place] = Mark::done;
        return false;
    };
    for (const auto& [place, edges] : graph) {
        if (mark[place] == Mark::unseen && visit(visit, place))
            return circle;
    }
    return {};
}

// "games/license" is on the floor of "games".
std::string folder_of(const std::string& place)
{
    return place.substr(0, place.find('/'));
}

// Every include that goes from a folder to one not on a floor below it, as
// "from -> to", given each folder's floor (higher includes lower).
std::vector<std::string> includes_against_the_floors(const IncludeGraph& graph,
                                                     const std::map<std::string, int>& floor_of)
{
    std::vector<std::string> wrong;
    for (const auto& [place, edges] : graph) {
        const std::string from = folder_of(place);
        for (const std::string& included : edges) {
            const std::string to = folder_of(included);
            if (to != from && floor_of.at(to) >= floor_of.at(from))
                wrong.push_back(place + " -> " + included);
        }
    }
    return wrong;
}

// The product's floors, top first.
const std::map<std::string, int> product_floors = {
    {"app", 3}, {"games", 2}, {"scores", 2}, {"shell", 1}, {"assets", 0}};

class SourceFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "include_graph_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "a");
        fs::create_directories(root / "b");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& path, const std::string& text) const
    {
        std::ofstream(root / path) << text;
    }

    fs::path root;
};

TEST_F(SourceFolder, HeaderAndSourceThatReachEachOtherMakeACircle)
{
    // The shape the shell and its screens once had: each header alone is
    // fine, but the shell's source includes the screen and the screen's
    // source includes the shell.
    write("a/shell.h", "#pragma once\nclass Screen;\n");
    write("a/shell.cpp", "#include \"a/shell.h\"\n#include \"b/screen.h\"\n");
    write("b/screen.h", "#pragma once\nclass Shell;\n");
    write("b/screen.cpp", "#include \"b/screen.h\"\n#include \"a/shell.h\"\n");

    EXPECT_EQ(find_circle(read_include_graph(root, {"a", "b"})), "a/shell -> b/screen -> a/shell");
}

TEST_F(SourceFolder, IncludesThatOnlyGoOneWayMakeNoCircle)
{
    write("a/shell.h", "#pragma once\n#include \"a/host.h\"\n");
    write("a/shell.cpp", "#include \"a/shell.h\"\n#include \"b/screen.h\"\n#include <vector>\n");
    write("a/host.h", "#pragma once\n");
    write("b/screen.h", "#pragma once\nclass Host;\n");
    write("b/screen.cpp", "#include \"b/screen.h\"\n  #  include \"a/host.h\"\n// #include \"a/shell.h\" once\n");

    const IncludeGraph graph = read_include_graph(root, {"a", "b"});
    EXPECT_EQ(find_circle(graph), "");
    EXPECT_EQ(graph.at("b/screen"), (std::set<std::string>{"a/host"}));
}

TEST_F(SourceFolder, AFolderThatIncludesOneThatIncludesItIsAgainstTheFloors)
{
    // The shape the shell once had: the shell's folder held both the program's
    // top, which opens the screens, and the menu bar the screens carry. No
    // class circle, but the two folders include each other.
    write("a/shell.cpp", "#include \"b/screen.h\"\n");
    write("a/menu_bar.h", "#pragma once\n");
    write("b/screen.h", "#pragma once\n#include \"a/menu_bar.h\"\n");

    const IncludeGraph graph = read_include_graph(root, {"a", "b"});
    EXPECT_EQ(find_circle(graph), "");
    EXPECT_EQ(includes_against_the_floors(graph, {{"a", 1}, {"b", 0}}),
              (std::vector<std::string>{"b/screen -> a/menu_bar"}));
    EXPECT_EQ(includes_against_the_floors(graph, {{"a", 0}, {"b", 1}}),
              (std::vector<std::string>{"a/shell -> b/screen"}));
}

TEST(ProductIncludes, HaveNoCircle)
{
    const IncludeGraph graph =
        read_include_graph(DIGITROAD_SOURCE_DIR, {"app", "shell", "games", "scores", "assets"});
    // The walk found the tree: the shell opens the game screens.
    ASSERT_TRUE(graph.count("app/shell"));
    ASSERT_TRUE(graph.at("app/shell").count("games/license"));

    EXPECT_EQ(find_circle(graph), "");
}

TEST(ProductIncludes, ReachOnlyTheFloorsBelow)
{
    std::vector<std::string> folders;
    for (const auto& [folder, floor] : product_floors)
        folders.push_back(folder);
    const IncludeGraph graph = read_include_graph(DIGITROAD_SOURCE_DIR, folders);
    // Every product folder holds code, so a renamed one shows up here.
    for (const std::string& folder : folders)
        EXPECT_TRUE(std::any_of(graph.begin(), graph.end(),
                                [&](const auto& entry) { return folder_of(entry.first) == folder; }))
            << folder;

    EXPECT_EQ(includes_against_the_floors(graph, product_floors), std::vector<std::string>{});
}

} // namespace
