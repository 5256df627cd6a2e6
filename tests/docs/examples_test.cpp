// The examples of the README, the pages of docs/ and the manual pages, run: every example
// output they show is what the programs print, on the bundled sample observations.
//
// The line before each block of example lines says what it is:
//   *.md        <!-- example: COMMANDS | SOURCE -->, a blank line, then the indented block
//   man/*.1     .\" example: COMMANDS | SOURCE, then the block from .EX to .EE
// COMMANDS, separated by ';', run in a fresh directory holding a copy of the sample
// observation file and the example inputs given before in the same document; SOURCE is
// stdout or stderr of the last command, or a file of the directory. Every line of the
// block must be a line of SOURCE, in the order in which SOURCE has them (trailing blanks
// aside, which a page does not show).
// "example input: FILE" makes the block the file FILE of the examples after it;
// "command" marks a block that is a command line to type, which is not run. A block
// without a mark fails, so that no new example goes unchecked.
// The commands are obs2met, obs2met-report and obs2met-import with their arguments,
// "lock" (the directory held as a run of obs2met holds it, until the example ends) and
// "keep-years FIRST LAST" (the observation file cut to the records of those years).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <common/files.hpp>
#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

namespace obs2met {
namespace {

using testing::slurp;
using testing::TempDir;

const std::filesystem::path kSource = OBS2MET_SOURCE_DIR;
constexpr const char* kObservationFile = "Dovudivadav_QUIL_9903.out";
constexpr std::array<std::string_view, 4> kDocsPages = {"obs2met.md", "report.md", "import.md",
                                                        "troubleshooting.md"};

struct Block {
    std::string document;
    std::size_t line = 0;  // of the block's first line, from 1
    std::string mark;      // the text of the mark, empty without one
    std::vector<std::string> lines;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();  // a CR LF line end, as the sample has
        lines.push_back(line);
    }
    return lines;
}

std::string without_trailing_blanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string trim(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::size_t indent_of(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

bool blank(const std::string& line) {
    return indent_of(line) == line.size();
}

// The content indent of a list item ("- text", "  - text", "1. text"), or nothing.
std::optional<std::size_t> list_item(const std::string& line) {
    const std::size_t at = indent_of(line);
    if (at + 1 < line.size() && (line[at] == '-' || line[at] == '*') && line[at + 1] == ' ')
        return at + 2;
    std::size_t digits = at;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    if (digits > at && digits + 1 < line.size() && line[digits] == '.' && line[digits + 1] == ' ')
        return digits + 2;
    return std::nullopt;
}

// The indented code blocks of a Markdown text: after a blank line, indented four columns
// past the text of the list item they stand in (if any).
std::vector<Block> markdown_blocks(const std::string& document, const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    std::vector<Block> blocks;
    std::size_t list_indent = 0;
    std::string last_text;  // the last line that is not blank, before the current one
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (blank(line)) continue;
        const bool after_blank = i > 0 && blank(lines[i - 1]);
        const std::size_t indent = indent_of(line);
        if (after_blank && indent >= list_indent + 4) {
            Block block{document, i + 1, "", {}};
            const std::string mark = trim(last_text);
            if (mark.starts_with("<!--") && mark.ends_with("-->"))
                block.mark = trim(mark.substr(4, mark.size() - 7));
            const std::size_t base = list_indent + 4;
            for (; i < lines.size() && !blank(lines[i]) && indent_of(lines[i]) >= base; ++i)
                block.lines.push_back(lines[i].substr(base));
            blocks.push_back(std::move(block));
            last_text.clear();
            continue;
        }
        if (const auto item = list_item(line)) {
            list_indent = *item;
        } else if (line[indent] == '#' || line[indent] == '|' ||
                   (after_blank && indent < list_indent)) {
            list_indent = 0;
        }
        last_text = line;
    }
    return blocks;
}

// A line of a manual page as it reads: the escapes the examples use, undone.
std::string unescaped(const std::string& line) {
    static const std::pair<const char*, const char*> kEscapes[] = {
        {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\&", ""}, {"\\~", " "}};
    std::string text;
    for (std::size_t i = 0; i < line.size();) {
        bool replaced = false;
        for (const auto& [escape, plain] : kEscapes) {
            if (line.compare(i, std::string(escape).size(), escape) == 0) {
                text += plain;
                i += std::string(escape).size();
                replaced = true;
                break;
            }
        }
        if (!replaced) text += line[i++];
    }
    return text;
}

// The .EX/.EE blocks of a manual page.
std::vector<Block> man_blocks(const std::string& document, const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != ".EX") continue;
        Block block{document, i + 2, "", {}};
        const std::string marker = ".\\\" ";
        if (i > 0 && lines[i - 1].starts_with(marker))
            block.mark = trim(lines[i - 1].substr(marker.size()));
        for (++i; i < lines.size() && lines[i] != ".EE"; ++i)
            block.lines.push_back(unescaped(lines[i]));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(separator, at)) != std::string::npos; at = end + 1)
        parts.push_back(trim(text.substr(at, end - at)));
    parts.push_back(trim(text.substr(at)));
    return parts;
}

// What a sequence of commands left: the last one's standard output and error, and the
// files of its directory.
struct CommandsRun {
    testing::ProgramResult last;
    std::unique_ptr<TempDir> directory;
    std::string problem;  // a command that is not known
};

void keep_years(const std::filesystem::path& file, int first, int last) {
    const std::vector<std::string> lines = lines_of(slurp(file));
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int year = i == 0 ? first : std::atoi(lines[i].substr(0, 4).c_str());
        if (year >= first && year <= last) out << lines[i] << '\n';
    }
}

CommandsRun run_commands(const std::string& commands,
                         const std::map<std::string, std::string>& inputs) {
    CommandsRun run;
    run.directory = std::make_unique<TempDir>();
    const TempDir& dir = *run.directory;
    std::filesystem::copy_file(kSource / "data" / kObservationFile, dir / kObservationFile);
    for (const auto& [name, content] : inputs) dir.write(name, content);
    DirectoryLock lock;
    for (const std::string& command : split(commands, ';')) {
        if (command.empty()) continue;
        const std::vector<std::string> words = words_of(command);
        if (words[0] == "lock") {
            if (!lock.lock(dir.path(), DirectoryLock::Kind::exclusive,
                           {"the directory", "another program", ""}, run.problem))
                return run;
            continue;
        }
        if (words[0] == "keep-years" && words.size() == 3) {
            keep_years(dir / kObservationFile, std::stoi(words[1]), std::stoi(words[2]));
            continue;
        }
        const std::map<std::string, std::string> programs = {
            {"obs2met", OBS2MET_EXE},
            {"obs2met-report", OBS2MET_REPORT_EXE},
            {"obs2met-import", OBS2MET_IMPORT_EXE}};
        const auto program = programs.find(words[0]);
        if (program == programs.end()) {
            run.problem = "'" + words[0] + "' is not a command of the examples";
            return run;
        }
        const TempDir captures;
        const std::string shell = "cd '" + dir.path().string() + "' && '" + program->second + "' " +
                                  command.substr(words[0].size()) + " </dev/null >'" +
                                  (captures / "out").string() + "' 2>'" +
                                  (captures / "err").string() + "'";
        const int status = std::system(shell.c_str());
        run.last.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.last.out = captures.read("out");
        run.last.err = captures.read("err");
    }
    return run;
}

// Checks one document's blocks; gives the number of examples run.
int check_examples(const std::vector<Block>& blocks) {
    std::map<std::string, std::string> inputs;
    int examples = 0;
    for (const Block& block : blocks) {
        const std::string where = block.document + ":" + std::to_string(block.line);
        if (block.mark == "command") continue;
        if (block.mark.starts_with("example input:")) {
            std::string content;
            for (const std::string& line : block.lines) content += line + "\n";
            inputs[trim(block.mark.substr(std::string("example input:").size()))] = content;
            continue;
        }
        if (!block.mark.starts_with("example:")) {
            ADD_FAILURE() << where << ": a block without a mark (example: COMMANDS | SOURCE, "
                          << "example input: FILE, or command): " << block.lines.front();
            continue;
        }
        const std::string what = trim(block.mark.substr(std::string("example:").size()));
        const std::size_t bar = what.rfind('|');
        if (bar == std::string::npos) {
            ADD_FAILURE() << where << ": the mark names no source: " << what;
            continue;
        }
        const std::string commands = trim(what.substr(0, bar));
        const std::string source = trim(what.substr(bar + 1));
        const CommandsRun run = run_commands(commands, inputs);
        if (!run.problem.empty()) {
            ADD_FAILURE() << where << ": " << run.problem;
            continue;
        }
        ++examples;
        const std::string text = source == "stdout"   ? run.last.out
                                 : source == "stderr" ? run.last.err
                                                      : run.directory->read(source);
        std::vector<std::string> printed;
        for (const std::string& line : lines_of(text))
            printed.push_back(without_trailing_blanks(line));
        std::size_t next = 0;
        for (const std::string& shown : block.lines) {
            const std::string line = without_trailing_blanks(shown);
            std::size_t found = next;
            while (found < printed.size() && printed[found] != line) ++found;
            if (found == printed.size()) {
                ADD_FAILURE() << where << ": the example line\n  '" << line << "'\nis not "
                              << (std::find(printed.begin(), printed.end(), line) != printed.end()
                                      ? "in its place among the lines"
                                      : "a line")
                              << " of " << source << " after '" << commands << "', which has:\n"
                              << text.substr(0, 3000);
                break;
            }
            next = found + 1;
        }
    }
    return examples;
}

TEST(Examples, TheReadmesAreWhatTheProgramsPrint) {
    const std::vector<Block> blocks = markdown_blocks("README.md", slurp(kSource / "README.md"));
    EXPECT_GE(check_examples(blocks), 3);
}

// Each page of docs/ on its own: its example inputs serve the examples of that page.
TEST(Examples, TheDocsPagesAreWhatTheProgramsPrint) {
    int examples = 0;
    for (const std::string_view page : kDocsPages) {
        const std::filesystem::path path = kSource / "docs" / page;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        examples += check_examples(markdown_blocks("docs/" + std::string(page), slurp(path)));
    }
    EXPECT_GT(examples, 10);
    // No page of docs/ goes unchecked.
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".md") continue;
        EXPECT_NE(std::find(kDocsPages.begin(), kDocsPages.end(), name), kDocsPages.end())
            << "docs/" << name << " is not among the pages this test reads";
    }
}

TEST(Examples, TheManualPagesAreWhatTheProgramsPrint) {
    for (const char* page : {"obs2met.1", "obs2met-import.1", "obs2met-report.1"}) {
        const std::vector<Block> blocks =
            man_blocks("man/" + std::string(page), slurp(kSource / "man" / page));
        check_examples(blocks);
    }
}

// The file examples of obs2met --help: under "Files", a line indented six columns is an
// example line of the file that the last entry indented two columns names first.
TEST(Examples, TheHelpIsWhatTheProgramsPrint) {
    const CommandsRun run = run_commands("obs2met", {});
    const std::string help = run_commands("obs2met --help", {}).last.out;
    const std::vector<std::string> lines = lines_of(help);
    auto line = std::find(lines.begin(), lines.end(), "Files, in DIR:");
    ASSERT_NE(line, lines.end()) << help;
    std::string file;
    int examples = 0;
    for (++line; line != lines.end() && !blank(*line); ++line) {
        if (indent_of(*line) == 2) file = words_of(*line).front();
        if (!line->starts_with("      ")) continue;
        const std::string example = line->substr(6);
        std::vector<std::string> printed;
        for (const std::string& printed_line : lines_of(run.directory->read(file)))
            printed.push_back(without_trailing_blanks(printed_line));
        EXPECT_NE(std::find(printed.begin(), printed.end(), without_trailing_blanks(example)),
                  printed.end())
            << "obs2met --help: '" << example << "' is not a line of " << file;
        ++examples;
    }
    EXPECT_GE(examples, 4);
}

}  // namespace
}  // namespace obs2met
