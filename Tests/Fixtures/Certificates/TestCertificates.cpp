/*
 * Issues a small family of P-256 certificates with mbedTLS and encodes private keys as PEM or as
 * password-encrypted PKCS#8. The first accessor call builds all six identities together in one
 * function-local static, and later calls return references into it that stay valid until the
 * process ends. Keys and signatures share one generator with a fixed seed, so the order of key
 * creation and issuing is part of what fixes their bytes. The encrypted container is put together
 * by hand from nested DER values.
 */
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/md.h>
#include <mbedtls/pk.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/x509_crt.h>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace
{
// Seeded with fixed bytes: every run makes the same keys and certificates, so a check that depends
// on their bytes (a wrong password's padding, a fuzz seed) behaves the same each time.
int FixedEntropy(void* data, unsigned char* out, size_t length)
{
    // The counter carries on between calls, so a later request gets different bytes: counts 0, 1
    // and 2 give 13, 180 and 91 (347 mod 256).
    unsigned& counter = *static_cast<unsigned*>(data);
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(counter++ * 167u + 13u);
    return 0;
}

struct Random
{
    unsigned counter = 0;
    mbedtls_ctr_drbg_context drbg;
    Random()
    {
        mbedtls_ctr_drbg_init(&drbg);
        // The context keeps the address of counter for later reseeding, so a Random must stay
        // where it was built.
        if (mbedtls_ctr_drbg_seed(&drbg, &FixedEntropy, &counter, nullptr, 0) != 0)
            throw std::runtime_error("random seed");
    }
};

Random& Rng()
{
    static Random random;
    return random;
}

// Owns its mbedTLS context, which holds pointers that the destructor frees, so a Key is passed by
// reference and not copied.
struct Key
{
    mbedtls_pk_context pk;
    Key()
    {
        mbedtls_pk_init(&pk);
        // The setup allocates the EC part that mbedtls_pk_ec then returns, so it has to succeed
        // before the key is generated; || stops at the first failure.
        if (mbedtls_pk_setup(&pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0 ||
            mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(pk), mbedtls_ctr_drbg_random, &Rng().drbg) != 0)
            throw std::runtime_error("key");
    }
    ~Key() { mbedtls_pk_free(&pk); }
};

struct Options
{
    const char* subject;
    const char* notBefore;
    const char* notAfter;
    mbedtls_md_type_t hash;
    bool authority;
};

// Puts the public half of subjectKey into the certificate and signs with issuerKey; passing the
// same key twice makes it self-signed. For a chain to build, issuerName must equal the subject of
// the issuer's certificate.
TestIssued Issue(Key& subjectKey, Key& issuerKey, const char* issuerName, const Options& options, int serialNumber)
{
    mbedtls_x509write_cert writer;
    mbedtls_x509write_crt_init(&writer);
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    mbedtls_mpi_lset(&serial, serialNumber);
    mbedtls_x509write_crt_set_version(&writer, MBEDTLS_X509_CRT_VERSION_3);
    mbedtls_x509write_crt_set_md_alg(&writer, options.hash);
    mbedtls_x509write_crt_set_subject_key(&writer, &subjectKey.pk);
    mbedtls_x509write_crt_set_issuer_key(&writer, &issuerKey.pk);
    // Error codes are OR-ed together: one failure leaves result non-zero, though no longer a
    // readable code, and the check after the cleanup throws.
    int result = mbedtls_x509write_crt_set_subject_name(&writer, options.subject);
    result |= mbedtls_x509write_crt_set_issuer_name(&writer, issuerName);
    result |= mbedtls_x509write_crt_set_serial(&writer, &serial);
    result |= mbedtls_x509write_crt_set_validity(&writer, options.notBefore, options.notAfter);
    // -1 sets no limit on the length of the chain below an authority.
    result |= mbedtls_x509write_crt_set_basic_constraints(&writer, options.authority ? 1 : 0, -1);
    if (options.authority)
        result |= mbedtls_x509write_crt_set_key_usage(&writer, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN);
    std::vector<unsigned char> buffer(4096);
    const int length = mbedtls_x509write_crt_der(&writer, buffer.data(), buffer.size(), mbedtls_ctr_drbg_random, &Rng().drbg);
    // Both are freed ahead of the check, so the throw leaks neither.
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&writer);
    if (result != 0 || length <= 0)
        throw std::runtime_error("certificate");

    TestIssued issued;
    // mbedTLS writes DER at the end of the buffer and returns its length: 400 bytes would fill
    // 3696 to 4095 of the 4096. The key export below does the same and can reuse the buffer, as
    // the certificate has been copied out by then.
    issued.certificateDer.assign(buffer.end() - length, buffer.end());
    issued.certificatePem = TestCertificates::ToPem(issued.certificateDer, "CERTIFICATE");
    const int keyLength = mbedtls_pk_write_key_der(&subjectKey.pk, buffer.data(), buffer.size());
    if (keyLength <= 0)
        throw std::runtime_error("key export");
    issued.keyDer.assign(buffer.end() - keyLength, buffer.end());
    issued.keyPem = TestCertificates::ToPem(issued.keyDer, "EC PRIVATE KEY");
    return issued;
}

const char kAuthorityName[] = "CN=Vuruz Test CA,O=Vuruz Tests";

struct Set
{
    // Keys are generated in this order, before the constructor body issues anything. Inserting or
    // reordering one shifts the random stream and so changes the keys after it.
    Key authorityKey, localhostKey, selfKey, expiredKey, sha1Key, clientKey;
    TestIssued authority, localhost, selfSigned, expired, sha1, client;
    Set()
    {
        // Serial numbers differ within the set because issuer and serial together identify a
        // certificate. Dates are written as YYYYMMDDhhmmss.
        authority = Issue(authorityKey, authorityKey, kAuthorityName,
                          {kAuthorityName, "20240101000000", "20491231235959", MBEDTLS_MD_SHA256, true}, 1);
        localhost = Issue(localhostKey, authorityKey, kAuthorityName,
                          {"CN=localhost,O=Vuruz Tests", "20240101000000", "20491231235959", MBEDTLS_MD_SHA256, false}, 2);
        selfSigned = Issue(selfKey, selfKey, "CN=localhost,O=Vuruz Self",
                           {"CN=localhost,O=Vuruz Self", "20240101000000", "20491231235959", MBEDTLS_MD_SHA256, false}, 3);
        expired = Issue(expiredKey, authorityKey, kAuthorityName,
                        {"CN=localhost,O=Vuruz Expired", "20200101000000", "20210101000000", MBEDTLS_MD_SHA256, false}, 4);
        sha1 = Issue(sha1Key, authorityKey, kAuthorityName,
                     {"CN=localhost,O=Vuruz Weak", "20240101000000", "20491231235959", MBEDTLS_MD_SHA1, false}, 5);
        client = Issue(clientKey, authorityKey, kAuthorityName,
                       {"CN=client,O=Vuruz Tests", "20240101000000", "20491231235959", MBEDTLS_MD_SHA256, false}, 6);
    }
};

const Set& Certificates()
{
    // Concurrent first calls build the set once; if issuing throws, the next call tries again.
    static Set set;
    return set;
}

// Forward DER: tag, length, content.
std::vector<uint8_t> Tlv(uint8_t tag, const std::vector<uint8_t>& content)
{
    // Lengths below 128 take one byte, and longer ones a count byte first: 200 becomes 81 C8, 300
    // becomes 82 01 2C. Two length bytes are the most written here, so content must stay below
    // 65536 bytes.
    std::vector<uint8_t> out{tag};
    const size_t length = content.size();
    if (length < 0x80)
        out.push_back(static_cast<uint8_t>(length));
    else if (length < 0x100)
        out.insert(out.end(), {0x81, static_cast<uint8_t>(length)});
    else
        out.insert(out.end(), {0x82, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// Adds no header of its own: the parts are finished encodings, and Tlv(0x30, Join(...)) wraps them
// as a SEQUENCE.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// These arrays already carry their tag and length, so they go into Join without Tlv.
const std::vector<uint8_t> kOidPbes2 = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0D};
const std::vector<uint8_t> kOidPbkdf2 = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05, 0x0C};
const std::vector<uint8_t> kOidDesEde3Cbc = {0x06, 0x08, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x03, 0x07};
const std::vector<uint8_t> kOidEcPublicKey = {0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
const std::vector<uint8_t> kOidPrime256 = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};
} // namespace

const TestIssued& TestCertificates::Authority() { return Certificates().authority; }
const TestIssued& TestCertificates::Localhost() { return Certificates().localhost; }
const TestIssued& TestCertificates::SelfSigned() { return Certificates().selfSigned; }
const TestIssued& TestCertificates::Expired() { return Certificates().expired; }
const TestIssued& TestCertificates::Sha1Signed() { return Certificates().sha1; }
const TestIssued& TestCertificates::Client() { return Certificates().client; }

std::vector<uint8_t> TestCertificates::EncryptPrivateKey(const std::vector<uint8_t>& keyDer, const std::string& password)
{
    // The EC key as PKCS#8 PrivateKeyInfo, the form the encrypted container holds.
    const std::vector<uint8_t> info = Tlv(0x30, Join({{0x02, 0x01, 0x00}, Tlv(0x30, Join({kOidEcPublicKey, kOidPrime256})),
                                                      Tlv(0x04, keyDer)}));
    // Fixed, so that a wrong password fails the same way in every run: with 3DES, one wrong key in
    // about 256 leaves a valid padding, and the reader then sees a format error instead.
    const std::vector<uint8_t> salt = {0x53, 0x41, 0x4C, 0x54, 0x01, 0x02, 0x03, 0x04};
    const std::vector<uint8_t> iv = {0x49, 0x56, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // The count is also spelled out in the DER below as 08 00 (0x0800 = 2048); change both
    // together, or a reader derives another key.
    const unsigned iterations = 2048;

    // Three 8-byte DES keys, the 192 bits given to setkey.
    unsigned char key[24];
    mbedtls_md_context_t md;
    mbedtls_md_init(&md);
    mbedtls_md_setup(&md, mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), 1);
    mbedtls_pkcs5_pbkdf2_hmac(&md, reinterpret_cast<const unsigned char*>(password.data()), password.size(), salt.data(),
                              salt.size(), iterations, sizeof(key), key);
    mbedtls_md_free(&md);

    mbedtls_cipher_context_t cipher;
    mbedtls_cipher_init(&cipher);
    mbedtls_cipher_setup(&cipher, mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_DES_EDE3_CBC));
    mbedtls_cipher_setkey(&cipher, key, 192, MBEDTLS_ENCRYPT);
    mbedtls_cipher_set_padding_mode(&cipher, MBEDTLS_PADDING_PKCS7);
    // PKCS#7 padding adds 1 to 8 bytes, a whole block when the input is already a multiple of 8,
    // so 16 spare bytes are enough; the resize then cuts to what was written.
    std::vector<uint8_t> encrypted(info.size() + 16);
    size_t written = 0;
    mbedtls_cipher_crypt(&cipher, iv.data(), iv.size(), info.data(), info.size(), encrypted.data(), &written);
    mbedtls_cipher_free(&cipher);
    encrypted.resize(written);

    // No pseudorandom function is named, which by the standard's default means HMAC-SHA-1, the one
    // used above.
    const std::vector<uint8_t> kdf = Tlv(0x30, Join({kOidPbkdf2, Tlv(0x30, Join({Tlv(0x04, salt), {0x02, 0x02, 0x08, 0x00}}))}));
    const std::vector<uint8_t> scheme = Tlv(0x30, Join({kOidDesEde3Cbc, Tlv(0x04, iv)}));
    const std::vector<uint8_t> algorithm = Tlv(0x30, Join({kOidPbes2, Tlv(0x30, Join({kdf, scheme}))}));
    return Tlv(0x30, Join({algorithm, Tlv(0x04, encrypted)}));
}

std::string TestCertificates::ToPem(const std::vector<uint8_t>& der, const char* label)
{
    size_t length = 0;
    // This call only asks for the size, which includes a terminating zero. The second call sets
    // length without it, and the resize drops it: 3 bytes of DER ask for 5 and leave 4 characters.
    mbedtls_base64_encode(nullptr, 0, &length, der.data(), der.size());
    std::string base64(length, '\0');
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(&base64[0]), length, &length, der.data(), der.size());
    base64.resize(length);
    std::string pem = std::string("-----BEGIN ") + label + "-----\n";
    // PEM lines hold 64 characters; substr shortens the last, so 100 characters give lines of 64
    // and 36.
    for (size_t at = 0; at < base64.size(); at += 64)
        pem += base64.substr(at, 64) + "\n";
    return pem + "-----END " + label + "-----\n";
}
