/*
 * Runs one `prefs` subcommand against a store and turns the outcome into an exit code. The command
 * word picks a handler; `set` first separates type flags from operands, then settles on a type and
 * parses the value before it touches the store. Changes end in a save whose failure has its own
 * code, while results go to `out` and complaints to `err`. Typed getters answer with a fallback on
 * a wrong type, so the code asks for a key's type or presence before it reads.
 */
#include "engine/prefs/prefs_cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace hv {
namespace {
using Type = PreferenceStore::Type;

constexpr int kOk = 0;
constexpr int kMissingKey = 1;
constexpr int kBadArguments = 2;
constexpr int kSaveFailed = 3;

constexpr const char* kUsage =
    "usage: haulvane prefs list\n"
    "       haulvane prefs get KEY\n"
    "       haulvane prefs set [--int|--float|--string] KEY VALUE\n"
    "       haulvane prefs delete KEY\n"
    "Without a type flag, set keeps the key's type; a new key is an int, a float or a string,\n"
    "whichever VALUE reads as first.\n";

const char* TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
        default:
            return "none";
    }
}

std::string FormatFloat(float value) {
    // Shortest text that reads back as the same float.
    char text[64];
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // 0.1f comes out as "0.1", not "0.100000001".
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Keeps a listed entry on one line with its tabs as separators. The backslash is escaped too, so a
// stored newline (\n) and a stored backslash followed by n (\\n) stay distinguishable.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                // Without the cast, UTF-8 bytes such as 0xC3 would be negative where char is
                // signed, and would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
                    escaped += code;
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

std::string ValueText(const PreferenceStore& store, const std::string& key) {
    switch (store.TypeOf(key)) {
        case Type::Int:
            return std::to_string(store.GetInt(key));
        case Type::Float:
            return FormatFloat(store.GetFloat(key));
        default:
            return store.GetString(key);
    }
}

// from_chars takes no leading '+', which people do type.
std::string_view WithoutPlus(std::string_view text) {
    return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

// Succeeds only if the number fills the whole text. For int, "12abc" stops at 'a' and gives
// nullopt with `error` clear, while "3000000000" gives nullopt with result_out_of_range; InferType
// relies on that difference.
template <class T>
std::optional<T> ParseWhole(std::string_view text, std::errc& error) {
    text = WithoutPlus(text);
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    error = result.ec;
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& message, bool withUsage = false) {
    err << "haulvane prefs: " << message << "\n";
    if (withUsage) err << kUsage;
    return kBadArguments;
}

int SaveOrReport(PreferenceStore& store, std::ostream& err) {
    if (store.Save()) return kOk;
    err << "haulvane prefs: the change could not be saved\n";
    return kSaveFailed;
}

// Nothing here sorts: lines follow the order of Keys().
int List(const PreferenceStore& store, std::ostream& out) {
    for (const std::string& key : store.Keys()) {
        out << Escape(key) << '\t' << TypeName(store.TypeOf(key)) << '\t' << Escape(ValueText(store, key))
            << '\n';
    }
    return kOk;
}

// The value is printed unescaped, unlike in List, so a multi-line string spans several lines.
int Get(const PreferenceStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    if (!store.HasKey(key)) {
        err << "haulvane prefs: no key '" << key << "'\n";
        return kMissingKey;
    }
    out << ValueText(store, key) << '\n';
    return kOk;
}

// A number too large for an int is refused rather than quietly turned into a rounded float.
Type InferType(std::string_view value, std::ostream& err, bool& refused) {
    std::errc error;
    if (ParseWhole<int>(value, error)) return Type::Int;
    if (error == std::errc::result_out_of_range) {
        err << "haulvane prefs: " << value << " does not fit in an int; pass --float or --string\n";
        refused = true;
        return Type::None;
    }
    // nan/inf only with --float: as guesses they are more likely words.
    if (auto f = ParseWhole<float>(value, error); f && std::isfinite(*f)) return Type::Float;
    // Text that overflows a float, such as "1e99", also ends up here and is kept as a string.
    return Type::String;
}

// The type comes from the flag, else from the existing key, else from the value's look. So "5"
// stays text under a key that holds a string, but makes a new key an int. A value that fails to
// parse returns before any setter runs, leaving the store unchanged.
int Set(PreferenceStore& store, Type type, const std::string& key, const std::string& value,
        std::ostream& err) {
    if (type == Type::None) type = store.TypeOf(key);
    if (type == Type::None) {
        bool refused = false;
        type = InferType(value, err, refused);
        // InferType has already printed the reason.
        if (refused) return kBadArguments;
    }
    std::errc error;
    switch (type) {
        case Type::Int: {
            auto parsed = ParseWhole<int>(value, error);
            if (!parsed) return Fail(err, "'" + key + "' holds an int and '" + value + "' is not one");
            store.SetInt(key, *parsed);
            break;
        }
        case Type::Float: {
            // Unlike InferType, this accepts "nan" and "inf", since the type is already settled as
            // float.
            auto parsed = ParseWhole<float>(value, error);
            if (!parsed) return Fail(err, "'" + key + "' holds a float and '" + value + "' is not one");
            store.SetFloat(key, *parsed);
            break;
        }
        default:
            store.SetString(key, value);
            break;
    }
    return SaveOrReport(store, err);
}

// A missing key is reported without saving.
int Delete(PreferenceStore& store, const std::string& key, std::ostream& err) {
    if (!store.HasKey(key)) {
        err << "haulvane prefs: no key '" << key << "'\n";
        return kMissingKey;
    }
    store.DeleteKey(key);
    return SaveOrReport(store, err);
}
}  // namespace

int RunPrefsCommand(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return Fail(err, "missing command", true);
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kOk;
    }
    if (command == "list") {
        if (args.size() != 1) return Fail(err, "list takes no arguments", true);
        return List(store, out);
    }
    if (command == "get" || command == "delete") {
        if (args.size() != 2) return Fail(err, command + " takes one KEY", true);
        return command == "get" ? Get(store, args[1], out, err) : Delete(store, args[1], err);
    }
    if (command == "set") {
        Type type = Type::None;
        std::vector<std::string> operands;
        bool flagsDone = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& a = args[i];
            Type flag = a == "--int"      ? Type::Int
                        : a == "--float"  ? Type::Float
                        : a == "--string" ? Type::String
                                          : Type::None;
            // After the first "--", everything is an operand: `set -- --int 5` stores 5 under the
            // key "--int".
            if (!flagsDone && a == "--") {
                flagsDone = true;
            } else if (!flagsDone && flag != Type::None) {
                // Repeating the same flag is harmless; only two different ones conflict.
                if (type != Type::None && type != flag)
                    return Fail(err, "pick one of --int, --float, --string", true);
                type = flag;
            } else if (!flagsDone && a.size() > 2 && a.rfind("--", 0) == 0) {
                return Fail(err, "unknown option " + a, true);
            } else {
                // A single dash does not mark an option, so -5 arrives here as a value. Flags may
                // also follow the operands, as in `set volume 5 --float`.
                operands.push_back(a);
            }
        }
        if (operands.size() != 2) return Fail(err, "set takes KEY and VALUE", true);
        return Set(store, type, operands[0], operands[1], err);
    }
    return Fail(err, "unknown command '" + command + "'", true);
}

}  // namespace hv
