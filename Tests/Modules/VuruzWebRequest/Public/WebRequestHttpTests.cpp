/*
 * Runs the HTTP client against a small server on the loopback address and checks both ends: the
 * state, codes and buffer of the finished request, and the requests the server recorded. A test
 * builds a server from a function that maps a request to raw response text, sends, waits, then
 * compares. Redirects, cut bodies, timeouts, chunked uploads and unresolvable hosts are covered.
 * Send returns 0 even where the request later fails, so errors are read after the wait.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
std::string Ok(const std::string& body)
{
    // The length is taken from the body, so the client knows where it ends without waiting for the
    // connection to close.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Redirect(int status, const std::string& location)
{
    // The reason text is the same for every status, so the client has to go by the number. The
    // zero length ends the response at once.
    return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

TEST_F(WebRequestTest, AGetCarriesTheVersionAndAPostItsDefaultType)
{
    // Echoing the body lets the client's buffer show what the server received; an empty GET body
    // gives just "echo:".
    LoopbackWebServer server([](const LoopbackRequest& request) { return Ok("echo:" + request.body); });
    BufferedRequest get(server.URL("/get"));
    ASSERT_EQ(0u, get.request->Send());
    ASSERT_TRUE(WaitUntilDone(*get.request));
    EXPECT_EQ(VuruzWebRequest::kStateDone, get.request->GetState());
    EXPECT_EQ(200, get.request->GetResponseCode());
    EXPECT_EQ("echo:", BodyOf(*get.buffer));
    EXPECT_STREQ("text/plain", get.buffer->GetContentType().c_str());

    BufferedRequest post(server.URL("/post"));
    post.request->SetMethod(VuruzWebRequest::kMethodPost);
    post.Upload("payload");
    ASSERT_EQ(0u, post.request->Send());
    ASSERT_TRUE(WaitUntilDone(*post.request));
    EXPECT_EQ("echo:payload", BodyOf(*post.buffer));

    const std::vector<LoopbackRequest> requests = server.GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("10.42.113f1", Header(requests[0], "X-Vuruz-Version"));
    EXPECT_EQ("<none>", Header(requests[0], "Content-Type"));
    EXPECT_EQ("POST", requests[1].method);
    // No type was set for the upload, so this is the default; the GET, having no body, sends no
    // type at all.
    EXPECT_EQ("application/octet-stream", Header(requests[1], "Content-Type"));
    EXPECT_EQ("10.42.113f1", Header(requests[1], "X-Vuruz-Version"));
}

TEST_F(WebRequestTest, AnErrorStatusIsTheHTTPErrorState)
{
    LoopbackWebServer server([](const LoopbackRequest&) { return std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope"); });
    BufferedRequest get(server.URL("/missing"));
    ASSERT_EQ(0u, get.request->Send());
    ASSERT_TRUE(WaitUntilDone(*get.request));
    // The response itself arrives whole, with four bytes as promised, so it is the status that
    // decides the state.
    EXPECT_EQ(VuruzWebRequest::kStateHTTPError, get.request->GetState());
    EXPECT_EQ(10u, get.request->GetError());
    EXPECT_EQ(404, get.request->GetResponseCode());
}

TEST_F(WebRequestTest, A302AfterAPostFollowsAsAGet)
{
    LoopbackWebServer server([](const LoopbackRequest& request) {
        return request.target == "/from" ? Redirect(302, "/to") : Ok("arrived");
    });
    // The false leaves the request without a download handler, which is what the warning counted
    // below is about.
    BufferedRequest post(server.URL("/from"), false);
    post.request->SetMethod(VuruzWebRequest::kMethodPost);
    post.Upload("body");
    // The recorder must exist before Send, or the warning could be missed.
    TestLogRecorder log;
    ASSERT_EQ(0u, post.request->Send());
    ASSERT_TRUE(WaitUntilDone(*post.request));
    EXPECT_EQ(VuruzWebRequest::kStateDone, post.request->GetState());
    EXPECT_EQ(2u, post.request->GetResponseCount());
    // A response is kept for each hop: index 0 is the redirect, while GetResponseCode speaks for
    // the last one.
    EXPECT_EQ(302, post.request->GetResponse(0)->GetStatusCode());
    EXPECT_EQ(200, post.request->GetResponseCode());
    EXPECT_EQ(1u, log.Count("Redirect to " + server.URL("/to") + " expects a GET, but DownloadHandler is not set"));
    const std::vector<LoopbackRequest> requests = server.GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("GET", requests[1].method);
    EXPECT_EQ("/to", requests[1].target);
    EXPECT_EQ("", requests[1].body);
}

TEST_F(WebRequestTest, Only307SendsTheBodyAgain)
{
    const struct
    {
        int status;
        const char* body;
    } rows[] = {{307, "resent"}, {301, ""}, {308, ""}};
    // In all three cases the method stays POST. With 307 the body goes out again; with 301 and 308
    // the second request has an empty one.
    for (const auto& row : rows)
    {
        LoopbackWebServer server([&](const LoopbackRequest& request) {
            return request.target == "/from" ? Redirect(row.status, "/to") : Ok("done");
        });
        BufferedRequest post(server.URL("/from"));
        post.request->SetMethod(VuruzWebRequest::kMethodPost);
        post.Upload("resent");
        ASSERT_EQ(0u, post.request->Send());
        ASSERT_TRUE(WaitUntilDone(*post.request));
        EXPECT_EQ(VuruzWebRequest::kStateDone, post.request->GetState()) << row.status;
        const std::vector<LoopbackRequest> requests = server.GetRequests();
        ASSERT_EQ(2u, requests.size()) << row.status;
        EXPECT_EQ("POST", requests[1].method) << row.status;
        EXPECT_EQ(row.body, requests[1].body) << row.status;
        EXPECT_EQ("done", BodyOf(*post.buffer)) << row.status;
    }
}

TEST_F(WebRequestTest, The33rdRedirectExceedsTheLimit)
{
    LoopbackWebServer server([](const LoopbackRequest& request) {
        // Each target leads to the next number: "/n0" gives "0" after two characters are cut, so
        // the answer points to "/n1", and the chain never ends by itself.
        return Redirect(302, "/n" + std::to_string(std::stoi(request.target.substr(2)) + 1));
    });
    BufferedRequest get(server.URL("/n0"));
    ASSERT_EQ(0u, get.request->Send());
    ASSERT_TRUE(WaitUntilDone(*get.request));
    EXPECT_EQ(18u, get.request->GetError());
    EXPECT_EQ(VuruzWebRequest::kStateNetworkError, get.request->GetState());
    // The server sees /n0 to /n32, which is 33 requests and 32 redirects followed. The 33rd
    // redirect, to /n33, is counted but not followed, so the redirect count is 33 as well.
    EXPECT_EQ(33u, server.GetRequests().size());
    EXPECT_EQ(33u, get.request->GetRedirects().GetRedirectCount());
}

TEST_F(WebRequestTest, ACutBodyNeverFinishes)
{
    // The first response promises 100 bytes and delivers 10. The second sends one full chunk but
    // not the zero-length chunk that ends a chunked body. Either way the end of the connection
    // must not pass for the end of the body.
    const char* const responses[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
    };
    for (const char* response : responses)
    {
        LoopbackWebServer server([&](const LoopbackRequest&) { return std::string(response); });
        BufferedRequest get(server.URL("/cut"));
        ASSERT_EQ(0u, get.request->Send());
        ASSERT_TRUE(WaitUntilDone(*get.request));
        EXPECT_EQ(VuruzWebRequest::kStateNetworkError, get.request->GetState()) << response;
        EXPECT_EQ(8u, get.request->GetError()) << response;
        // The handler learns of the failure too, so a partial body cannot be mistaken for a
        // finished one.
        EXPECT_FALSE(get.buffer->IsComplete());
        EXPECT_TRUE(get.buffer->IsAborted());
    }
}

TEST_F(WebRequestTest, ASilentPeerTimesOut)
{
    // Listening but never answering: the kernel takes the connection, nobody reads or writes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    // The port stays zero, so the system picks a free one at bind, and getsockname reads it back
    // for the URL.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, listen(listener, 4));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    BufferedRequest get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/silent");
    // The peer neither sends nor closes, so this limit has to end the request.
    ASSERT_EQ(0u, get.request->SetTimeout(1000));
    ASSERT_EQ(0u, get.request->Send());
    ASSERT_TRUE(WaitUntilDone(*get.request));
    EXPECT_EQ(14u, get.request->GetError());
    EXPECT_EQ(VuruzWebRequest::kStateNetworkError, get.request->GetState());
    // Closed after the wait, since closing earlier could end the connection and give another error
    // than the timeout.
    close(listener);
}

TEST_F(WebRequestTest, AChunkedUploadArrivesWhole)
{
    LoopbackWebServer server([](const LoopbackRequest& request) { return Ok(std::to_string(request.body.size())); });
    std::string body(5000, '\0');
    // Thirteen is odd, so the body runs through every byte value, including zero, CR and LF. It
    // arrives intact only if chunks are cut by their lengths and not by their content.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 13);
    BufferedRequest put(server.URL("/put"));
    put.request->SetMethod(VuruzWebRequest::kMethodPut);
    ASSERT_EQ(0u, put.request->SetChunked(true));
    put.Upload(body);
    ASSERT_EQ(0u, put.request->Send());
    ASSERT_TRUE(WaitUntilDone(*put.request));
    EXPECT_EQ(VuruzWebRequest::kStateDone, put.request->GetState());
    const std::vector<LoopbackRequest> requests = server.GetRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("chunked", Header(requests[0], "Transfer-Encoding"));
    EXPECT_TRUE(requests[0].body == body);
    // The count covers the 5000 bytes of the body, without the chunk sizes and line ends around
    // them.
    EXPECT_EQ(5000u, put.request->GetUploadedBytes());
}

TEST_F(WebRequestTest, AHostOffTheLoopbackCannotBeResolved)
{
    for (const char* url : {"http://192.0.2.1/x", "http://example.invalid/x"})
    {
        BufferedRequest get(url);
        ASSERT_EQ(0u, get.request->Send());
        ASSERT_TRUE(WaitUntilDone(*get.request));
        EXPECT_EQ(7u, get.request->GetError()) << url;
        EXPECT_EQ(VuruzWebRequest::kStateNetworkError, get.request->GetState());
    }
}
} // namespace
