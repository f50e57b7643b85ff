#pragma once
// RSA public-key encryption with PKCS#1 v1.5 padding for the web login parameters. The key is a PEM
// public key (SubjectPublicKeyInfo) read from a file, or the terminal's configured key
// (KeySettings::RsaPublicKeyPem).

#include <string>

// Splits the text into k = ceil(L / 117) nearly equal chunks, encrypts each with the key of
// `keyFile` (null, unreadable or unparsable: the configured key) and returns the blocks joined.
// A chunk that fails to encrypt contributes nothing; an empty text gives an empty result.
[[nodiscard]] std::string RsaPublicEncrypt(const std::string& text, const char* keyFile);
// Encrypts the whole text as one block with the key of `keyFile` (no fallback); empty when the path
// or text is empty, the key cannot be read or the encryption fails.
[[nodiscard]] std::string RsaEncryptWithKeyFile(const std::string& keyFile, const std::string& text);
