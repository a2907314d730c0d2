// The fakes are header-only; this keeps the library a real archive.
namespace kelvane::testing {
int supportLinked = 1;
} // namespace kelvane::testing
