// The parsers of system text on their edge cases, and the network enumerator's scopes.
#include "SysRtFixture.h"
#include "pKVRSysNet.h"
#include "pKVRSysParse.h"

using namespace KVRSysParse;

namespace {
TKVRSysText Text(const std::string& text) {
    return {"/test/file", text};
}
} // namespace

TEST(SysRtParsers, EveryParserRefusesALineBeyondItsBoundNamingTheLine) {
    const std::string longLine = "x: " + std::string(MaxLineLength + 1, 'a') + "\n";
    for (const TParser& parser : Parsers()) {
        SCOPED_TRACE(parser.Name);
        if (std::string(parser.Name) == "uptime") continue; // reads the first number only
        try {
            parser.Run(Text(longLine));
            ADD_FAILURE() << "no error";
        } catch (const EKVRSysError& e) {
            EXPECT_EQ(e.Message(), "/test/file:1: line longer than 65536 characters");
        }
    }
}

TEST(SysRtParsers, EveryParserTakesEmptyTextAndRefusesTooManyEntries) {
    for (const TParser& parser : Parsers()) {
        SCOPED_TRACE(parser.Name);
        if (std::string(parser.Name) == "uptime") {
            EXPECT_THROW(parser.Run(Text("")), EKVRSysError);
            continue;
        }
        EXPECT_NO_THROW(parser.Run(Text("")));
    }
    std::string many;
    for (size_t i = 0; i <= MaxItems; ++i)
        many += "a/b x\n";
    try {
        MimeTypes(Text(many));
        ADD_FAILURE() << "no error";
    } catch (const EKVRSysError& e) {
        EXPECT_EQ(e.Message(), "/test/file:200001: more than 200000 entries");
    }
}

TEST(SysRtParsers, QuotingEscapesAndBitLists) {
    struct Case {
        const char* Text;
        const char* Value; // of the one assignment
    };
    const Case assignments[] = {
        {"A=plain", "plain"},
        {"A=\"two words\"", "two words"},
        {"A='single $HOME'", "single $HOME"},
        {"A=\"esc \\\" \\$ \\\\ \\n\"", "esc \" $ \\ \\n"},
        {"A=back\\ slash", "back slash"},
        {"  A=\"x\"  # trailing comment", "x"},
        {"A=", ""},
    };
    for (const Case& c : assignments) {
        SCOPED_TRACE(c.Text);
        const auto fields = Assignments(Text(c.Text));
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].Value, c.Value);
    }
    for (const char* broken : {"A=two words", "1A=x", "A=\"open", "=x", "just words"})
        EXPECT_THROW(Assignments(Text(broken)), EKVRSysError) << broken;

    const auto mounts = Mounts(Text("/dev/a /mnt/with\\040blank ext4 rw,noexec 0 0\n"
                                    "/dev/b /odd\\999 vfat ro 0 0\n"));
    EXPECT_EQ(mounts[0].MountPoint, "/mnt/with blank");
    EXPECT_EQ(mounts[0].Options, (std::vector<std::string>{"rw", "noexec"}));
    EXPECT_EQ(mounts[1].MountPoint, "/odd\\999"); // not an octal escape: kept as written

    // Bit lists are hex words, the last one holding bits 0..63.
    EXPECT_TRUE(InputBit("1 0", 64));
    EXPECT_FALSE(InputBit("1 0", 0));
    EXPECT_TRUE(InputBit("903", 8));
    EXPECT_FALSE(InputBit("903", 2));
    EXPECT_FALSE(InputBit("zz", 0));
    EXPECT_FALSE(InputBit("1", -1));

    EXPECT_EQ(Ipv4Text(0x0101A8C0), "192.168.1.1");
    EXPECT_EQ(KVRSysHidePassword("http://user:secret@proxy:3128/"), "http://user:***@proxy:3128/");
    EXPECT_EQ(KVRSysHidePassword("http://proxy:3128/a@b"), "http://proxy:3128/a@b");
    EXPECT_EQ(KVRSysHidePassword("http://user@proxy"), "http://user@proxy");
}

TEST(SysRtParsers, LogLinesInEitherTimeStampFormAndTheLastOnesKept) {
    const auto events = Syslog(Text("Feb  1 10:00:01 host cron[1]: job\n"
                                    "2024-02-01T10:06:00+01:00 host systemd[1]: Started x\n"
                                    "no stamp here\n"
                                    "Mar 10 00:00:00 host kernel: [1.0] usb: found\n"),
                               3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0],
              (TKVRSysEvent{"2024-02-01T10:06:00+01:00", "host", "systemd[1]", "Started x"}));
    EXPECT_EQ(events[1], (TKVRSysEvent{"", "", "", "no stamp here"}));
    EXPECT_EQ(events[2], (TKVRSysEvent{"Mar 10 00:00:00", "host", "kernel", "[1.0] usb: found"}));
}

TEST(SysRtEnumerator, ScopesTypesAndUsagesOnATypicalMachine) {
    struct Case {
        TKVRSysNetScope Scope;
        TKVRSysNetResourceType Type;
        TKVRSysNetUsages Usage;
        std::vector<std::string> Top; // the names at the top, in order
    };
    const Case cases[] = {
        {nsConnected,
         nrtAny,
         {nuConnectable, nuContainer},
         {"fileserver:/export/home", "Office", "Label"}},
        {nsConnected, nrtDisk, {nuConnectable}, {"fileserver:/export/home"}},
        {nsConnected, nrtPrint, {nuConnectable}, {"Office", "Label"}},
        {nsRemembered, nrtAny, {nuConnectable}, {"fileserver:/export/media"}},
        {nsGlobalNet,
         nrtAny,
         {nuContainer},
         {"kvrbox", "localhost", "kvrbox.example.lan", "fileserver", "localhost"}},
        {nsGlobalNet, nrtDisk, {nuConnectable}, {"eth0", "lo", "fileserver:/export/home"}},
        {nsGlobalNet, nrtAny, {}, {}},
    };
    TKVRSysRootScope root(FixtureRoot("typical"));
    TOwned<TKVRSysNetworkEnumerator> e(TKVRSysNetworkEnumerator::Create(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.Scope) << "/" << int(c.Type) << "/" << c.Usage.ToOrd());
        e->SetScope(c.Scope);
        e->SetResourceType(c.Type);
        e->SetUsage(c.Usage);
        e->Refresh();
        std::vector<std::string> top;
        for (const TKVRSysNetResource& r : e->Resources().Children)
            top.push_back(r.Name);
        EXPECT_EQ(top, c.Top);
    }
    // A broken hosts file: an error naming it, and the last result stays.
    const TKVRSysNetResource before = e->Resources();
    TKVRSysRootScope broken(FixtureRoot("broken"));
    e->SetUsage({nuContainer});
    try {
        e->Refresh();
        ADD_FAILURE() << "no error";
    } catch (const EKVRSysError& ex) {
        EXPECT_EQ(ex.Message(), "/etc/hosts:2: expected an address and a name, found 'lonely'");
    }
    EXPECT_EQ(e->Resources(), before);
}
