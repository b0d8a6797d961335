#include <gtest/gtest.h>
#include "Platform/WebConnections/WebURL.h"

TEST(WebURLTest, PartsOfAURL)
{
    WebURL url;
    ASSERT_TRUE(url.Parse("https://me:secret@example.com:8443/a/b.txt?x=1&y=2#top"));
    EXPECT_EQ("https", url.scheme);
    EXPECT_EQ("me", url.user);
    EXPECT_EQ("secret", url.password);
    EXPECT_EQ("example.com", url.host);
    EXPECT_EQ(8443, url.port);
    EXPECT_EQ("/a/b.txt", url.path);
    EXPECT_EQ("x=1&y=2", url.query);
    EXPECT_EQ("top", url.fragment);
    EXPECT_EQ("/a/b.txt?x=1&y=2", url.RequestTarget());
    EXPECT_EQ("https://me:secret@example.com:8443/a/b.txt?x=1&y=2#top", url.AbsoluteString());
}

TEST(WebURLTest, RefusedTexts)
{
    for (const char* text : {"example.com/a", "://host", "1http://host", "http://", "http://host:", "http://host:99999",
                             "http://host:8a", "http://ho st/", "http://host/a b", "http://a@/path"})
    {
        WebURL url;
        EXPECT_FALSE(url.Parse(text)) << text;
    }
}

TEST(WebURLTest, ReferencesResolveAgainstTheBase)
{
    WebURL base;
    ASSERT_TRUE(base.Parse("http://127.0.0.1:8080/dir/page?q=1"));
    const struct
    {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"other", "http://127.0.0.1:8080/dir/other"},
        {"/root?z=2", "http://127.0.0.1:8080/root?z=2"},
        {"?r=3", "http://127.0.0.1:8080/dir/page?r=3"},
        {"#frag", "http://127.0.0.1:8080/dir/page?q=1#frag"},
        {"//example.org/x", "http://example.org/x"},
        {"https://example.net/y", "https://example.net/y"},
    };
    for (const auto& c : cases)
    {
        WebURL resolved;
        ASSERT_TRUE(base.Resolve(c.reference, resolved)) << c.reference;
        EXPECT_EQ(c.expected, resolved.AbsoluteString()) << c.reference;
    }
}
