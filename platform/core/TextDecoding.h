#pragma once

#include "TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

// The decoding of text files, shared by the reader (TextFile.cpp) and the
// decoders of bytes in memory (TextDecoding.cpp).

// ICU's name for Windows code page 932; Qt reaches it through ICU.
inline constexpr const char* kCp932 = "windows-31j";

// ConvertInitialBom: a byte-order mark has been taken off already, so a
// U+FEFF at the start of what is decoded is a character of the text.
constexpr auto kDecodeFlags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

// How a body is to be decoded, from its first bytes: the encoding of a
// byte-order mark and the mark's length, or none (System, 0) when there is
// no mark and the body still has to be checked for UTF-8.
TTextEncoding MarkedEncoding(QByteArrayView head, qsizetype& markSize);

// Decodes a UTF-16 body (after its mark) whole and hands its lines to sink.
void DecodeUtf16Lines(QByteArrayView body, TTextEncoding encoding, TTextLineSink& sink);
