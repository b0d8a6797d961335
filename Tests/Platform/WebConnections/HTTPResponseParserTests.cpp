/*
 * Feeds literal HTTP responses to the parser and checks its state, status, length and the body
 * passed to a ResponseCollector. Good responses go in whole and byte by byte and must give the
 * same result; malformed ones must be refused, and a connection closed early must count as a
 * failure. Each case gets a new collector and parser, so nothing carries over.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/WebConnections/HTTPResponseParser.h"
#include "Tests/Platform/WebConnections/ResponseCollector.h"

namespace
{
bool FeedText(HTTPResponseParser& parser, const std::string& text)
{
    return parser.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Feeds one byte at a time, so that every boundary falls inside each piece of framing once.
bool FeedBytewise(HTTPResponseParser& parser, const std::string& text)
{
    // The parser sees the address of a loop variable that changes after each call, so it has to
    // keep the bytes it needs, not the pointer.
    for (char c : text)
        if (!parser.Feed(reinterpret_cast<const uint8_t*>(&c), 1))
            return false;
    return true;
}
}

TEST(HTTPResponseParserTest, FramingsGiveTheSameBodyWhateverThePieces)
{
    struct Case
    {
        const char* name;
        std::string wire;
        bool endsAtClose;
        int status;
        // -1 where the response gives no Content-Length.
        int64_t length;
    };
    // In the chunked case "5;ext=1" announces five bytes with an extension to skip, 6 covers "
    // world" with its leading space, and 0 ends the chunks: 5 + 6 = 11 bytes. The trailer line
    // after that still belongs to the message and must not reach the body.
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world", false, 200, 11},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nTrailer: x\r\n\r\n", false, 200, -1},
        {"close", "HTTP/1.0 200 OK\r\nServer: t\r\n\r\nhello world", true, 200, -1},
        {"interim first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 11\r\n\r\nhello world", false, 201, 11},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 11\n\nhello world", false, 200, 11},
    };
    for (const Case& c : cases)
        for (int bytewise = 0; bytewise < 2; ++bytewise)
        {
            SCOPED_TRACE(std::string(c.name) + (bytewise ? " bytewise" : " whole"));
            ResponseCollector collector;
            HTTPResponseParser parser(collector);
            ASSERT_TRUE(bytewise ? FeedBytewise(parser, c.wire) : FeedText(parser, c.wire));
            if (c.endsAtClose)
            {
                // With neither a length nor chunks, only the close marks the end, so the parser
                // must still be waiting for body bytes here.
                EXPECT_EQ(HTTPResponseParser::kReadingBody, parser.GetState());
                EXPECT_TRUE(parser.FinishAtClose());
            }
            EXPECT_EQ(HTTPResponseParser::kComplete, parser.GetState());
            // The interim 100 response must not be reported, so even that case sees one head.
            EXPECT_EQ(1, collector.heads);
            EXPECT_EQ("hello world", collector.body);
            EXPECT_EQ(c.status, parser.GetStatus());
            EXPECT_EQ(c.length, parser.GetContentLength());
        }
}

TEST(HTTPResponseParserTest, BadInputIsRefused)
{
    // The value alone is as long as the limit, so the status line and the header name push the
    // head past it.
    const std::string longHeader = "HTTP/1.1 200 OK\r\nX: " + std::string(HTTPResponseParser::kMaxHeadBytes, 'a') + "\r\n\r\n";
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    // The <= makes one header more than the limit allows.
    for (size_t i = 0; i <= HTTPResponseParser::kMaxHeaderCount; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    manyHeaders += "\r\n";
    // The overflowing length, twenty nines, is above even 2^64. The long chunk size is hexadecimal
    // for 2^60, which would fit in 64 bits and must be refused all the same. In "a\x01z" the
    // escape ends before z, which is not a hex digit.
    const struct
    {
        const char* name;
        std::string wire;
    } cases[] = {
        {"not http", "SMTP/1.1 200 OK\r\n\r\n"},
        {"version 2", "HTTP/2.0 200 OK\r\n\r\n"},
        {"status letters", "HTTP/1.1 2x0 OK\r\n\r\n"},
        {"status below 100", "HTTP/1.1 099 Low\r\n\r\n"},
        {"status four digits", "HTTP/1.1 2000 OK\r\n\r\n"},
        {"header without colon", "HTTP/1.1 200 OK\r\nBroken\r\n\r\n"},
        {"header name with space", "HTTP/1.1 200 OK\r\nBad Name: 1\r\n\r\n"},
        {"control byte in value", std::string("HTTP/1.1 200 OK\r\nX: a\x01z\r\n\r\n")},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"},
        {"length overflow", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab"},
        {"length and chunked", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {"unknown encoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n"},
        {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {"chunk size too long", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n"},
        {"chunk without line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n"},
        {"head too long", longHeader},
        {"too many headers", manyHeaders},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResponseCollector collector;
        HTTPResponseParser parser(collector);
        // The refusal must come from Feed itself, without waiting for the connection to close.
        EXPECT_FALSE(FeedText(parser, c.wire));
        EXPECT_EQ(HTTPResponseParser::kFailed, parser.GetState());
    }
}

TEST(HTTPResponseParserTest, ACloseBeforeTheFramedEndIsACutNotAnEnd)
{
    // The chunk size "a" is hexadecimal for 10, so "half" leaves six bytes owing, as in the length
    // case. The last case ends after a complete chunk, but the closing chunk of size 0 has not
    // come.
    const struct
    {
        const char* name;
        std::string wire;
    } cases[] = {
        {"inside the head", "HTTP/1.1 200 OK\r\nContent-Le"},
        {"short of the length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf"},
        {"inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nhalf"},
        {"before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nhalf\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResponseCollector collector;
        HTTPResponseParser parser(collector);
        // An incomplete response is no error while more bytes may follow; only the close turns it
        // into one.
        ASSERT_TRUE(FeedText(parser, c.wire));
        EXPECT_FALSE(parser.FinishAtClose());
        EXPECT_EQ(HTTPResponseParser::kFailed, parser.GetState());
    }
}

TEST(HTTPResponseParserTest, BodylessResponsesEndAtTheHead)
{
    const struct
    {
        std::string wire;
        // A reply to a HEAD request may state the length of a body it does not carry. The bytes do
        // not show this, so the parser is told when it is made; 204 and 304 are known by their
        // status.
        bool headRequest;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n", true},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 99\r\n\r\n", false},
        {"HTTP/1.1 204 No Content\r\n\r\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wire);
        ResponseCollector collector;
        HTTPResponseParser parser(collector, c.headRequest);
        // The extra text arrives in the same call as the head. Feed must accept it, yet none of it
        // may appear as body, even where Content-Length says 99.
        ASSERT_TRUE(FeedText(parser, c.wire + "ignored"));
        EXPECT_EQ(HTTPResponseParser::kComplete, parser.GetState());
        EXPECT_EQ("", collector.body);
    }
}
