#include "common/options.hpp"

#include "common/messages.hpp"

namespace obs2met {

namespace {

std::string quoted(std::string_view word) {
    std::string text = "'";
    text.append(word);
    text += "'";
    return text;
}

// Records one option; false with `reason` set when it was given before.
bool add(CommandLine& line, const std::span<const OptionForm> forms, std::size_t form,
         std::string value, std::string spelled, std::string& reason) {
    for (const GivenOption& given : line.options) {
        if (given.form == form) {
            reason = std::string("--") + std::string(forms[form].long_name) + " is given twice";
            return false;
        }
    }
    line.options.push_back({form, std::move(value), std::move(spelled)});
    return true;
}

// The form an option word names: "--name", "--name=VALUE", "-C" or "-CVALUE". Gives the
// form's index and sets `spelled` (and `value` when the word holds one); nothing, with
// `reason` set, when no form has that name.
std::optional<std::size_t> form_of(std::string_view word, std::span<const OptionForm> forms,
                                   std::optional<std::string>& value, std::string& spelled,
                                   std::string& reason) {
    std::size_t form = forms.size();
    if (word.substr(0, 2) == "--") {
        const std::string_view body = word.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        for (std::size_t s = 0; s < forms.size(); ++s) {
            if (forms[s].long_name == name) form = s;
        }
        spelled = "--" + std::string(name);
        if (form != forms.size() && equals != std::string_view::npos)
            value = std::string(body.substr(equals + 1));
    } else {
        for (std::size_t s = 0; s < forms.size(); ++s) {
            if (forms[s].short_name != '\0' && forms[s].short_name == word[1]) form = s;
        }
        spelled = std::string(word.substr(0, 2));
        if (form != forms.size() && word.size() > 2) value = std::string(word.substr(2));
    }
    if (form == forms.size()) {
        reason = "unknown option " + quoted(spelled);
        return std::nullopt;
    }
    return form;
}

// Reads the option word argv[i] (and its value, the next word, when it takes one and the
// word holds none) into `line`; false with `reason` set.
bool read_option(int argc, char** argv, int& i, std::span<const OptionForm> forms,
                 CommandLine& line, std::string& reason) {
    std::optional<std::string> value;
    std::string spelled;
    const std::optional<std::size_t> form = form_of(argv[i], forms, value, spelled, reason);
    if (!form) return false;
    if (!forms[*form].takes_value) {
        if (value) {
            reason = spelled + " takes no value";
            return false;
        }
        value = std::string();
    } else if (!value) {
        if (i + 1 >= argc) {
            reason = spelled + " needs a value";
            return false;
        }
        value = std::string(argv[++i]);
    }
    return add(line, forms, *form, std::move(*value), std::move(spelled), reason);
}

// --help and --version, which every program reads alike; false with `reason` set for
// either given a value ("--help=foo"), true with `answered` false for any other word.
bool read_help_or_version(std::string_view word, CommandLine& line, bool& answered,
                          std::string& reason) {
    answered = true;
    for (const std::string_view name : {"--help", "--version"}) {
        if (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=') {
            reason = std::string(name) + " takes no value";
            return false;
        }
    }
    if (word == "--help" || word == "-h") {
        line.help = true;
    } else if (word == "--version") {
        line.version = true;
    } else {
        answered = false;
    }
    return true;
}

}  // namespace

std::optional<CommandLine> read_command_line(int argc, char** argv,
                                             std::span<const OptionForm> forms,
                                             std::string& reason) {
    CommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        bool answered = false;
        if (options_ended || word.size() < 2 || word[0] != '-') {
            line.operands.emplace_back(word);
        } else if (word == "--") {
            options_ended = true;
        } else if (!read_help_or_version(word, line, answered, reason)) {
            return std::nullopt;
        } else if (!answered && !read_option(argc, argv, i, forms, line, reason)) {
            return std::nullopt;
        }
    }
    return line;
}

std::string usage_message(std::string_view program, std::string_view problem) {
    std::string text(program);
    text += ": ";
    text += printable(problem);  // an option's text may hold control bytes
    text += "\nTry '";
    text.append(program);
    text += " --help' for more information.\n";
    return text;
}

std::string help_or_version_message(const CommandLine& command_line, std::string_view program,
                                    std::string_view usage) {
    if (command_line.help) {
        std::string text(usage);
        text += "\nReport bugs at " OBS2MET_HOMEPAGE ", the home page of obs2met.\n";
        return text;
    }
    std::string text(program);
    text += " " OBS2MET_VERSION "\n" OBS2MET_COPYRIGHT "\n";
    text +=
        "Licence: MIT (Expat), in the LICENSE file of the source and the copyright file\n"
        "of the package. This is free software: you are free to change and redistribute\n"
        "it. There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

}  // namespace obs2met
