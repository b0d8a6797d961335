#pragma once
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/x509_crt.h>

// What every context shares: one random generator seeded from the system's entropy, and the empty
// list that stands as a context's trusted list until it is given one. Made on first use.
mbedtls_ctr_drbg_context& GetTlsRandom();
// The seeding's mbedTLS number; 0 when the generator is usable.
int GetTlsRandomSeedResult();
mbedtls_x509_crt& GetTlsEmptyTrustList();
