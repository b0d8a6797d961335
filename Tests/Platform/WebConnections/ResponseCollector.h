#pragma once
#include <string>
#include "Platform/WebConnections/HTTPResponseParser.h"

// Keeps what the parser hands on: how many heads, and the body bytes in order.
struct ResponseCollector : HTTPResponseParser::Listener
{
    int heads = 0;
    std::string body;
    void OnHead() override { ++heads; }
    void OnBody(const uint8_t* bytes, size_t count) override { body.append(reinterpret_cast<const char*>(bytes), count); }
};
