#pragma once

// The runtime's secure streams call the engine's TLS table; the engine's TLS module hands it over
// at start-up. The runtime keeps only the address, so the table's type stays with its owner.
void vo2rod_install_tls_interface(const void* table);
// Null until a table was installed.
const void* vo2rod_get_tls_interface();
