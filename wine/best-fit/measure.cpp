// Prints how the system this runs on converts text between its code pages,
// one record a line (numbers in hex):
//   pages ANSI OEM
//   a2o BYTE OUT       CharToOemA of the one-byte text BYTE (0x80..0xFF)
//   o2a BYTE OUT       OemToCharA of the one-byte text BYTE
//   mb A|O BYTE WCHAR  MultiByteToWideChar(CP_ACP|CP_OEMCP, 0) of BYTE ("-": failed)
//   wc A|O WCHAR OUT USED
//                      WideCharToMultiByte(CP_ACP|CP_OEMCP, 0, no default char)
//                      of WCHAR: the bytes and whether lpUsedDefaultChar was set
//   invalid OUT        on a double-byte machine whose two pages are one: what
//                      an invalid two-byte text converts to (the page's
//                      stand-in for a character it cannot decode)
//   a2o2 LEAD TRAIL OUT
//                      there, each two-byte text CharToOemA does not give
//                      back unchanged
// Built with i686-w64-mingw32-g++ and run by measure.sh.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const struct { unsigned first, last; } kRanges[] = {
    {0x0080, 0x024F}, {0x02B0, 0x02FF}, {0x0370, 0x03FF}, {0x0400, 0x04FF},
    {0x2000, 0x20CF}, {0x2100, 0x215F}, {0x2190, 0x23FF}, {0x2500, 0x25FF},
    {0xFF01, 0xFF5E},
};

void PrintBytes(const char* s, int n) {
  if (n <= 0) std::printf("-");
  for (int i = 0; i < n; ++i) std::printf("%02X", (unsigned char)s[i]);
}

void Bytes(const char* tag, BOOL (WINAPI* convert)(LPCSTR, LPSTR)) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    char in[2] = {(char)b, 0}, out[8] = {};
    convert(in, out);
    std::printf("%s %02X ", tag, b);
    PrintBytes(out, (int)std::strlen(out));
    std::printf("\n");
  }
}

void ToWide(const char* tag, UINT cp) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {(char)b};
    WCHAR out[4];
    int n = MultiByteToWideChar(cp, 0, in, 1, out, 4);
    std::printf("mb %s %02X ", tag, b);
    if (n == 1) std::printf("%04X\n", (unsigned)out[0]);
    else std::printf("-\n");
  }
}

void FromWide(const char* tag, UINT cp) {
  for (const auto& r : kRanges)
    for (unsigned c = r.first; c <= r.last; ++c) {
      WCHAR in[1] = {(WCHAR)c};
      char out[8];
      BOOL used = FALSE;
      int n = WideCharToMultiByte(cp, 0, in, 1, out, sizeof out, nullptr, &used);
      std::printf("wc %s %04X ", tag, c);
      PrintBytes(out, n);
      std::printf(" %d\n", used ? 1 : 0);
    }
}

void DoubleBytePairs() {
  CPINFOEXA info;
  GetCPInfoExA(CP_ACP, 0, &info);
  WCHAR in[1] = {info.UnicodeDefaultChar};
  char out[8];
  std::printf("invalid ");
  PrintBytes(out, WideCharToMultiByte(CP_ACP, 0, in, 1, out, sizeof out, nullptr, nullptr));
  std::printf("\n");
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    if (!IsDBCSLeadByte((BYTE)lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      char in[3] = {(char)lead, (char)trail, 0}, out[8] = {};
      CharToOemA(in, out);
      if (std::strcmp(in, out) == 0) continue;
      std::printf("a2o2 %02X %02X ", lead, trail);
      PrintBytes(out, (int)std::strlen(out));
      std::printf("\n");
    }
  }
}

}  // namespace

int main() {
  std::printf("pages %u %u\n", GetACP(), GetOEMCP());
  Bytes("a2o", CharToOemA);
  Bytes("o2a", OemToCharA);
  ToWide("A", CP_ACP);
  ToWide("O", CP_OEMCP);
  FromWide("A", CP_ACP);
  FromWide("O", CP_OEMCP);
  if (GetACP() == GetOEMCP()) DoubleBytePairs();
  return 0;
}
