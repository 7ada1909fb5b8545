#include "cli/WakeArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace norvane::cli;

namespace {

// The views point into args, which for a braced list lives only until the end of the calling
// statement. The tests look at the result after that, so it must not refer to the words it was
// parsed from.
ParsedArguments Parse(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseWakeArguments(views);
}

// Quotes each word so that blanks and empty words show in a failure message: {"--repeat", " 3"}
// becomes "--repeat" " 3". Thanks to the quotes, text is no longer empty after a first empty word,
// so the separator still comes before the second.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") + ("\"" + arg + "\"");
    }
    return text;
}

TEST(WakeArguments, NamesOptionsAndTheirValues) {
    const struct {
        std::vector<std::string> args;
        WakeMode mode;
        std::vector<std::string> names;
    } cases[] = {
        // "--" ends the options, so a name may begin with "-"; a lone "-" is a name too.
        {{"--", "-pc", "--ticked"}, WakeMode::Names, {"-pc", "--ticked"}},
        {{"-"}, WakeMode::Names, {"-"}},
        {{"a", "--", "--"}, WakeMode::Names, {"a", "--"}},
        {{"office pc", "NAS"}, WakeMode::Names, {"office pc", "NAS"}},
        {{"--ticked"}, WakeMode::Ticked, {}},
        {{"--list", "--json"}, WakeMode::List, {}},
        {{"--tick", "a", "b"}, WakeMode::Tick, {"a", "b"}},
        {{"--untick", "--", "-a"}, WakeMode::Untick, {"-a"}},
        {{"--remove", "a"}, WakeMode::Remove, {}},
        {{"--add=a", "--mac", "0A"}, WakeMode::Add, {}},
        {{"-h"}, WakeMode::Help, {}},
        // Help and version win over whatever else the line holds, errors included.
        {{"--ticked", "--list", "--help"}, WakeMode::Help, {}},
        {{"--port", "0", "--version"}, WakeMode::Version, {}},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = Parse(c.args);
        ASSERT_TRUE(parsed.arguments) << Joined(c.args) << ": " << parsed.error;
        EXPECT_EQ(parsed.arguments->mode, c.mode) << Joined(c.args);
        EXPECT_EQ(parsed.arguments->names, c.names) << Joined(c.args);
    }
}

// --port is given as 7 and then, in the other form, as 8, and the later one counts. The brackets
// in [::1]:22 only set the IPv6 address apart from the port, so host comes out without them. An
// interval of 0 is in range and must not be taken for a missing value.
TEST(WakeArguments, ValuesTakeBothFormsAndTheLastOneGiven) {
    const ParsedArguments parsed = Parse({"--mac", "0A-1B-2C-3D-4E-5F", "--to=127.0.0.1", "--port", "7", "--port=8",
                                          "--repeat", "2", "--interval=0", "--wait", "[::1]:22", "--timeout", "5",
                                          "--interface", "eth1", "--from", "10.0.0.2", "--dry-run"});
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    const WakeArguments& a = *parsed.arguments;
    EXPECT_EQ(a.mode, WakeMode::Mac);
    EXPECT_EQ(a.mac, "0A-1B-2C-3D-4E-5F");
    EXPECT_EQ(a.to, "127.0.0.1");
    EXPECT_EQ(a.port, 8);
    EXPECT_EQ(a.repeat, 2);
    EXPECT_EQ(a.intervalMs, 0);
    ASSERT_TRUE(a.wait);
    EXPECT_EQ(a.wait->host, "::1");
    EXPECT_EQ(a.wait->port, 22);
    EXPECT_EQ(a.timeoutSeconds, 5);
    EXPECT_EQ(a.interfaceName, "eth1");
    EXPECT_EQ(a.from, "10.0.0.2");
    EXPECT_TRUE(a.dryRun);
    // A value may itself begin with "-": it is taken, not read as an option.
    const ParsedArguments dashed = Parse({"--store", "-odd.vns", "--ticked"});
    ASSERT_TRUE(dashed.arguments) << dashed.error;
    EXPECT_EQ(dashed.arguments->store, "-odd.vns");
}

TEST(WakeArguments, WrongCommandLinesSayWhatIsWrong) {
    const auto mac = [](std::vector<std::string> options) {
        options.insert(options.begin(), {"--mac", "0A-0A-0A-0A-0A-01", "--to", "127.0.0.1"});
        return options;
    };
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{}, "nothing to do"},
        {{"--"}, "nothing to do"},
        {{"--ticked", "--list"}, "exclude one another"},
        {{"--ticked", "Alpha"}, "exclude one another"},
        {{"--json", "--ticked"}, "--json goes with --list"},
        {{"--to", "::1", "Alpha"}, "--to goes with --mac"},
        {{"--mac"}, "--mac needs a value"},
        {{"Alpha", "--store"}, "--store needs a value"},
        {{"--mac", "0A", "--store", "x"}, "leave out --store"},
        {{"--list", "--dry-run"}, "--dry-run goes with"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--ticked=1"}, "unknown option --ticked=1"},
        {mac({"--repeat", "0"}), "--repeat takes a whole number from 1 to 100, not \"0\""},
        {mac({"--repeat", "101"}), "--repeat takes a whole number from 1 to 100, not \"101\""},
        {mac({"--repeat=-1"}), "--repeat takes a whole number from 1 to 100, not \"-1\""},
        {mac({"--repeat", " 3"}), "--repeat takes a whole number from 1 to 100, not \" 3\""},
        {mac({"--repeat", "99999999999"}), "--repeat takes a whole number from 1 to 100"},
        {mac({"--interval", "60001"}), "--interval takes a whole number from 0 to 60000, not \"60001\""},
        {mac({"--interval", "1.5"}), "--interval takes a whole number from 0 to 60000, not \"1.5\""},
        {mac({"--port", "0"}), "--port takes a whole number from 1 to 65535, not \"0\""},
        {mac({"--port", "65536"}), "--port takes a whole number from 1 to 65535, not \"65536\""},
        {mac({"--port", "0x9"}), "--port takes a whole number from 1 to 65535, not \"0x9\""},
        {mac({"--wait", "h:22", "--timeout", "0"}), "--timeout takes a whole number from 1 to 86400, not \"0\""},
        {mac({"--wait", "h:22", "--timeout", "86401"}), "--timeout takes a whole number from 1 to 86400"},
        {mac({"--timeout", "5"}), "--timeout goes with --wait"},
        {mac({"--wait", "nas"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--wait", "nas:"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--wait", ":22"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--wait", "nas:65536"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--wait", "::1:22"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--wait", "[::1]22"}), "--wait takes HOST:PORT with a port from 1 to 65535"},
        {mac({"--interface="}), "--interface needs the name of a network interface"},
        {mac({"--from="}), "--from needs a local IPv4 or IPv6 address"},
        {{"--list", "--store", "s", "--port", "7"}, "--port goes with target names, --ticked, --mac, --host or --file"},
        {{"--list", "--password", "1.2.3.4"}, "--password goes with target names"},
        {{"--file", "l", "--store", "s"}, "--file does not use the store; leave out --store"},
        {{"--file", "l", "Alpha"}, "exclude one another"},
        {{"--file="}, "--file needs a path"},
        {{"--add", "N"}, "--add needs either --mac MAC or --host HOST"},
        {{"--add", "N", "--mac", "0A", "--host", "h"}, "--add needs either --mac MAC or --host HOST"},
        {{"--host", "h", "--store", "s"}, "--host does not use the store; leave out --store"},
        {{"--host", "h", "--mac", "0A"}, "exclude one another"},
        {{"--add", "N", "--mac", "0A", "--port", "7"}, "--port does not go with --add"},
        {{"--remove", "N", "--to", "1.2.3.4"}, "--to does not go with --remove"},
        {{"--tick", "N", "--dry-run"}, "--dry-run does not go with --tick"},
        {{"--tick"}, "--tick needs the names of stored targets"},
        {{"--remove", "a", "b"}, "--remove takes one name; \"b\" is one too many"},
        {{"--tick", "--untick", "a"}, "--add, --remove, --tick and --untick exclude one another"},
        {{"--remove"}, "--remove needs a value"},
        {{"--ethernet", "--mac", "0A"}, "--ethernet needs --interface NAME"},
        {{"--ethernet", "--interface", "v0", "--mac", "0A", "--to", "::1"}, "--to does not go with --ethernet"},
        {{"--ethernet", "--interface", "v0", "--ticked", "--port", "7"}, "--port does not go with --ethernet"},
        {{"--ethernet", "--list"}, "--ethernet goes with target names"},
        {{"--ethernet", "--tick", "a"}, "--ethernet does not go with --tick"},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = Parse(c.args);
        EXPECT_FALSE(parsed.arguments) << Joined(c.args);
        EXPECT_NE(parsed.error.find(c.said), std::string::npos)
            << Joined(c.args) << ": \"" << parsed.error << "\" lacks \"" << c.said << "\"";
    }
}

} // namespace
