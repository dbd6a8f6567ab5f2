#include "LanguageModel/ModelServerAddress.h"

#include "Base/Error.h"
#include "Support/Printing.h"

#include <gmock/gmock.h>

namespace talmo::test {

namespace {

using testing::ElementsAre;

std::vector<std::string> addresses(const QString &setting)
{
    std::vector<std::string> texts;
    for (const auto &url : modelServerAddresses(setting)) {
        texts.push_back(url.toString().toStdString());
    }
    return texts;
}

} // namespace

TEST(ModelServerAddress, defaultsToUsualLoopbackPorts)
{
    EXPECT_THAT(addresses(QString()),
                ElementsAre("http://127.0.0.1:8080", "http://127.0.0.1:11434", "http://127.0.0.1:1234",
                            "http://127.0.0.1:1337", "http://127.0.0.1:8000"));
    EXPECT_EQ(addresses(u"  "_s), addresses(QString()));
}

TEST(ModelServerAddress, acceptsAllLoopbackSpellings)
{
    EXPECT_THAT(addresses(u"http://127.0.0.1:9000"_s), ElementsAre("http://127.0.0.1:9000"));
    EXPECT_THAT(addresses(u"127.0.0.1:9000"_s), ElementsAre("http://127.0.0.1:9000"));
    EXPECT_THAT(addresses(u" http://127.3.2.1:9000/ "_s), ElementsAre("http://127.3.2.1:9000"));
    EXPECT_THAT(addresses(u"http://[::1]:9000"_s), ElementsAre("http://[::1]:9000"));
    EXPECT_THAT(addresses(u"http://localhost:9000"_s), ElementsAre("http://127.0.0.1:9000", "http://[::1]:9000"));
    EXPECT_THAT(addresses(u"HTTP://LocalHost:9000"_s), ElementsAre("http://127.0.0.1:9000", "http://[::1]:9000"));
}

TEST(ModelServerAddress, pathsEndBeforeTheVersion)
{
    EXPECT_THAT(addresses(u"http://127.0.0.1:9000/v1"_s), ElementsAre("http://127.0.0.1:9000"));
    EXPECT_THAT(addresses(u"http://127.0.0.1:9000/v1/"_s), ElementsAre("http://127.0.0.1:9000"));
    EXPECT_THAT(addresses(u"http://127.0.0.1:9000/llm/v1"_s), ElementsAre("http://127.0.0.1:9000/llm"));
}

TEST(ModelServerAddress, refusesOtherAddressesWithReason)
{
    for (const auto &setting : {u"http://192.168.1.2:8080"_s,
                                u"http://8.8.8.8:8080"_s,
                                u"http://0.0.0.0:8080"_s,
                                u"http://[::]:8080"_s,
                                u"http://10.127.0.1:8080"_s,
                                u"http://128.0.0.1"_s,
                                u"http://[::ffff:8.8.8.8]:8080"_s,
                                u"http://[::ffff:127.0.0.1]:8080"_s,
                                u"http://[fe80::1]:8080"_s,
                                u"http://[::1%25eth0]:8080"_s,
                                u"http://[::127.0.0.1]:8080"_s,
                                u"http://[64:ff9b::7f00:1]:8080"_s,
                                u"http://example.org:8080"_s,
                                u"http://localhost.example.org:8080"_s,
                                u"http://127.0.0.1.example.org:8080"_s,
                                u"http://localhost.:8080"_s,
                                u"http://localhost@example.org:8080"_s,
                                u"http://example.org#@127.0.0.1:8080"_s,
                                u"http://user:secret@127.0.0.1:8080"_s,
                                u"http://127.0.0.1:8080/?to=http://example.org"_s,
                                u"https://127.0.0.1:8080"_s,
                                u"ftp://127.0.0.1:8080"_s,
                                u"file:///tmp/socket"_s,
                                u"http://"_s,
                                u"http://127.0.0.1:99999"_s,
                                u"not an address"_s,
                                u"http://\uFF11\uFF12\uFF17.example.org"_s}) {
        try {
            const auto got = addresses(setting);
            ADD_FAILURE() << setting.toStdString() << " gives " << testing::PrintToString(got);
        } catch (const Error &error) {
            EXPECT_TRUE(error.localizedDescription().contains(setting)) << error.what();
            EXPECT_TRUE(error.localizedDescription().contains(u"was refused: "_s)) << error.what();
        }
    }
}

/// Spellings that some software reads as 127.0.0.1: they must resolve to it or be refused, never lead elsewhere.
TEST(ModelServerAddress, oddNumericSpellingsStayOnLoopback)
{
    for (const auto &setting :
         {u"http://127.1:80"_s, u"http://2130706433:80"_s, u"http://0x7f000001:80"_s, u"http://0177.0.0.1:80"_s,
          u"http://127.0.0.01:80"_s, u"http://134744072:80"_s, u"http://010.8.8.8:80"_s, u"http://8.8:80"_s}) {
        try {
            for (const auto &url : modelServerAddresses(setting)) {
                EXPECT_TRUE(url.host().startsWith(u"127."_s))
                    << setting.toStdString() << " → " << url.toString().toStdString();
            }
        } catch (const Error &) { // NOLINT(bugprone-empty-catch): refusing is fine too.
        }
    }
}

} // namespace talmo::test
