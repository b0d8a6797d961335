#pragma once

// Fills the converting read's conversion table with the basic ones: between the integer types,
// integers to bool, the float widths, int to float, and stored class IDs to "Type*". Once, when the
// persistent manager is created; a later call (after shutdown cleared the table) adds nothing.
void RegisterBasicTypeConversions();
