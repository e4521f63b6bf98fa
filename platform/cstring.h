// Stands in for MFC's CString: an owned, narrow (ANSI) string; no reference counting.
#pragma once
#include <string>
#include <string_view>

// Wraps one owned std::string, so each copy has its own text, and gives it CString's interface.
// Null C strings become empty on construction.
class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // A negative count gives an empty string; one beyond the length gives the whole text.
    CString Left(int n) const { return CString(m_s.substr(0, n < 0 ? 0 : size_t(n))); }
    // The length test comes first because substr throws on a start past the end.
    CString Mid(int first) const { return first >= GetLength() ? CString() : CString(m_s.substr(size_t(first))); }
    // The pointer holds only until the string is changed or destroyed.
    operator const char*() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator+=(const CString& o) { m_s += o.m_s; return *this; }
    CString& operator+=(const char* o) { m_s += o; return *this; }
    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend CString operator+(CString a, const char* b) { a += b; return a; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) + b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == b; }

private:
    std::string m_s;
};
