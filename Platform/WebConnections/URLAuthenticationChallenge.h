#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the server asks before the connection goes on: trust in its certificate, or a user and
// password. The delegate answers once, through the sender calls below.
struct URLAuthenticationChallenge
{
    enum Method
    {
        kServerTrust,
        kHTTPBasic,
    };
    // The system's verdict on the server's chain, in the platform's trust-result terms.
    enum TrustResult
    {
        kTrustInvalid,
        kTrustProceed,
        kTrustUnspecified,
        kTrustRecoverableTrustFailure,
        kTrustFatalTrustFailure,
    };
    enum Disposition
    {
        kPerformDefaultHandling,
        kUseCredential,
        kCancel,
    };

    Method method = kServerTrust;
    std::string host;
    // Server trust: the chain as DER, the server's own certificate first.
    std::vector<std::vector<uint8_t>> certificateChain;
    bool hasTrust = false;
    // Basic: how many answers this connection gave before.
    int previousFailureCount = 0;

    // Trust evaluation against the system's anchors; the connection fills it when it makes the
    // challenge.
    TrustResult evaluatedTrust = kTrustInvalid;

    // The answer.
    Disposition disposition = kPerformDefaultHandling;
    std::string user;
    std::string password;
    bool answered = false;

    void UseCredentialForTrust()
    {
        Answer(kUseCredential);
    }
    // The credential is used for this answer only, never stored.
    void UseCredential(const std::string& credentialUser, const std::string& credentialPassword)
    {
        user = credentialUser;
        password = credentialPassword;
        Answer(kUseCredential);
    }
    void Cancel() { Answer(kCancel); }
    void PerformDefaultHandling() { Answer(kPerformDefaultHandling); }

private:
    void Answer(Disposition value)
    {
        if (!answered)
            disposition = value;
        answered = true;
    }
};
