#include "net/HeaderInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Exception.h"

namespace skimby {
namespace {

THeaderList ListOf(const std::vector<std::string>& lines) {
    THeaderList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

TEST(ComposeRequestLines, NewRecordGivesAcceptAndUserAgentOnly) {
    THeaderInfo request;
    request.Password = "secret";          // never sent without a user name
    request.ProxyUsername = "proxyuser";  // nor without a proxy server
    THeaderList lines;
    request.ComposeRequestLines(lines);
    EXPECT_EQ(lines.Lines(),
              (std::vector<std::string>{"Accept: text/html, */*",
                                        "User-Agent: Mozilla/3.0 (compatible; Skimby)"}));
}

TEST(ComposeRequestLines, EveryFieldInItsPlace) {
    THeaderInfo request;
    request.AcceptCharSet = "iso-8859-1";
    request.AcceptEncoding = "identity";
    request.AcceptLanguage = "de";
    request.From = "op@example.org";
    request.Referer = "http://ref/";
    request.Connection = "close";
    request.ContentVersion = "2";
    request.ContentEncoding = "gzip";
    request.ContentLanguage = "en";
    request.ContentType = "text/plain";
    request.ContentLength = 42;
    request.ContentRangeStart = 5;
    request.Username = "Aladdin";
    request.Password = "open sesame";
    request.ProxyServer = "proxy";
    request.ProxyUsername = "u";
    request.ProxyPassword = "p";
    request.ExtraHeaders.Add("X-One: 1");
    request.ExtraHeaders.Add(" continued");
    THeaderList lines;
    request.ComposeRequestLines(lines);
    EXPECT_EQ(lines.Lines(),
              (std::vector<std::string>{
                  "Accept: text/html, */*", "Accept-Charset: iso-8859-1",
                  "Accept-Encoding: identity", "Accept-Language: de", "From: op@example.org",
                  "Referer: http://ref/", "User-Agent: Mozilla/3.0 (compatible; Skimby)",
                  "Connection: close", "Content-Version: 2", "Content-Encoding: gzip",
                  "Content-Language: en", "Content-Type: text/plain", "Content-Length: 42",
                  "Range: bytes=5-", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==",
                  "Proxy-Authorization: Basic dTpw", "X-One: 1", " continued"}));
}

TEST(ComposeRequestLines, RangeAndCredentialForms) {
    struct TCase {
        std::uint32_t Start, End;
        const char* User;
        std::vector<std::string> Want;
    };
    const TCase cases[] = {
        {0, 9, "", {"Range: bytes=0-9"}},
        {3, 9, "", {"Range: bytes=3-9"}},
        {0, 0, "a", {"Authorization: Basic YTo="}},
        {0, 0, "ab", {"Authorization: Basic YWI6"}},
        {0, 0, "abcd", {"Authorization: Basic YWJjZDo="}},
    };
    for (const TCase& c : cases) {
        THeaderInfo request;
        request.Accept.clear();
        request.UserAgent.clear();
        request.ContentRangeStart = c.Start;
        request.ContentRangeEnd = c.End;
        request.Username = c.User;
        THeaderList lines;
        request.ComposeRequestLines(lines);
        EXPECT_EQ(lines.Lines(), c.Want) << c.Start << "-" << c.End << " " << c.User;
    }
}

TEST(RefreshFromReply, FillsRecognisedFieldsAndKeepsTheRest) {
    THeaderInfo reply;
    reply.ExtraHeaders.Add("Old: stays?");
    THeaderList lines = ListOf({
        "Date: Sun, 06 Nov 1994 08:49:37 GMT",
        "server: Apache",
        " (Debian)",
        "Transfer-Encoding: chunked",
        "Content-Length : 5",
        "LOCATION: next.php",
        "Connection: close",
        "Content-Version: 1",
        "WWW-Authenticate: Basic realm=\"x\"",
        "Content-Encoding: identity",
        "Content-Language: en",
        "Content-Type: text/plain; charset=iso-8859-1",
        "Content-Length: 123",
        "Content-Range: bytes 10-99/200",
        "Last-Modified: Sunday, 06-Nov-94 08:49:37 GMT",
        "Expires: Sun Nov  6 08:49:37 1994",
        "Proxy-Authenticate: Basic",
        "X-Custom: a",
        "\tb",
        "Content-Length: 7",
    });
    reply.RefreshFromReply(lines);

    EXPECT_EQ(reply.Location, "next.php");
    EXPECT_EQ(reply.Server, "Apache (Debian)");
    EXPECT_EQ(reply.Connection, "close");
    EXPECT_EQ(reply.ContentVersion, "1");
    EXPECT_EQ(reply.WWWAuthenticate, "Basic realm=\"x\"");
    EXPECT_EQ(reply.ContentEncoding, "identity");
    EXPECT_EQ(reply.ContentLanguage, "en");
    EXPECT_EQ(reply.ContentType, "text/plain; charset=iso-8859-1");
    EXPECT_EQ(reply.ContentLength, 123);
    EXPECT_EQ(reply.ContentRangeStart, 10u);
    EXPECT_EQ(reply.ContentRangeEnd, 99u);
    const TDateTime when = ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_NE(when, 0);
    EXPECT_EQ(reply.Date, when);
    EXPECT_EQ(reply.LastModified, when);
    EXPECT_EQ(reply.Expires, when);
    EXPECT_EQ(reply.ProxyAuthenticate, "Basic");

    // The second Content-Length and everything unrecognised are left, in order.
    const std::vector<std::string> rest = {"Transfer-Encoding: chunked", "Content-Length : 5",
                                           "X-Custom: a", "\tb", "Content-Length: 7"};
    EXPECT_EQ(reply.ExtraHeaders.Lines(), rest);
    EXPECT_EQ(lines.Lines(), rest);
    EXPECT_EQ(reply.ExtraHeaders.Value("x-custom"), "a b");
}

TEST(RefreshFromReply, AbsentHeadersGiveEmptyValues) {
    THeaderInfo reply;
    THeaderList first =
        ListOf({"Location: x", "Content-Length: 9", "Date: garbage", "Content-Range: bytes 1-2/3"});
    reply.RefreshFromReply(first);
    THeaderList second = ListOf({"Content-Length: ten"});
    reply.RefreshFromReply(second);
    EXPECT_EQ(reply.Location, "");
    EXPECT_EQ(reply.ContentLength, 0);
    EXPECT_EQ(reply.Date, 0);
    EXPECT_TRUE(reply.ExtraHeaders.Empty());
    // Content-Range alone keeps its earlier values when absent.
    EXPECT_EQ(reply.ContentRangeStart, 1u);
    EXPECT_EQ(reply.ContentRangeEnd, 2u);
}

TEST(RefreshFromReply, ContentRangeThatDoesNotConvertFails) {
    struct TCase {
        const char* Range;
        const char* Message;
    };
    const TCase cases[] = {
        {"bytes x-99/200", "'x' is not a valid integer value"},
        {"bytes 0-y/200", "'y' is not a valid integer value"},
        {"bytes */200", "'*/200' is not a valid integer value"},
        {"bytes0-9/10", "'' is not a valid integer value"},
        {"bytes 0-", "'' is not a valid integer value"},
        {"bytes -1-5/9", "'' is not a valid integer value"},
        {"bytes 0-4294967296/9", "'4294967296' is not a valid integer value"},
    };
    for (const TCase& c : cases) {
        THeaderInfo reply;
        reply.ContentRangeStart = 7;
        THeaderList lines = ListOf({"Content-Type: a", std::string("Content-Range: ") + c.Range,
                                    "Date: Sun, 06 Nov 1994 08:49:37 GMT", "X: 1"});
        try {
            reply.RefreshFromReply(lines);
            ADD_FAILURE() << c.Range << " did not fail";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Range;
        }
        // Fields before Content-Range are filled, the ones after it are not.
        EXPECT_EQ(reply.ContentType, "a");
        EXPECT_EQ(reply.ContentRangeStart, 7u) << c.Range;
        EXPECT_EQ(reply.Date, 0);
        EXPECT_TRUE(reply.ExtraHeaders.Empty());
    }
}

TEST(RefreshFromReply, ContentRangeLimits) {
    THeaderInfo reply;
    THeaderList lines = ListOf({"Content-Range: bytes 0-4294967295/*"});
    reply.RefreshFromReply(lines);
    EXPECT_EQ(reply.ContentRangeStart, 0u);
    EXPECT_EQ(reply.ContentRangeEnd, 4294967295u);
}

}  // namespace
}  // namespace skimby
