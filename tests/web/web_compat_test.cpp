// The browser build's stand-ins for what its C++ library lacks (platform/web_compat.hpp), run
// under node: float to_chars must give the shortest text that reads back as the same float
// (coins and prizes are shown through it), from_chars must read what the mark-up holds, and a
// routine must suspend and resume through the coroutine names.
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
  }
}

std::string Text(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "<error>";
}

struct Task {
  struct promise_type {
    Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> handle;
};

Task Steps(int& step) {
  step = 1;
  co_await std::suspend_always{};
  step = 2;
}

}  // namespace

int main() {
  const struct {
    float value;
    const char* text;
  } shortest[] = {{12.5f, "12.5"},  {10, "10"},        {0.1f, "0.1"},
                  {1.25f, "1.25"},  {-3.75f, "-3.75"}, {1234567.0f, "1234567"},
                  {0.3f, "0.3"},    {100.5f, "100.5"}, {1e-7f, "1e-07"},
                  {1e20f, "1e+20"}, {0, "0"},          {2000, "2000"}};
  for (const auto& c : shortest)
    Expect(Text(c.value) == c.text, "to_chars " + std::string(c.text) + " gave " + Text(c.value));
  char tiny[2];
  Expect(std::to_chars(tiny, tiny + sizeof tiny, 12.5f).ec == std::errc::value_too_large,
         "to_chars into too small a buffer says so");

  const struct {
    const char* text;
    float value;
    std::size_t read;
    bool ok;
  } reads[] = {{"40", 40, 2, true}, {"12.5", 12.5f, 4, true}, {"7>", 7, 1, true}, {"", 0, 0, false},
               {" 5", 0, 0, false}, {"+5", 0, 0, false},      {"x", 0, 0, false}};
  for (const auto& c : reads) {
    float value = 0;
    auto [end, ec] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
    const bool ok = ec == std::errc();
    Expect(ok == c.ok && (!ok || (value == c.value && std::size_t(end - c.text) == c.read)),
           std::string("from_chars \"") + c.text + "\"");
  }

  int step = 0;
  Task task = Steps(step);
  Expect(step == 0, "a routine waits for its first resume");
  task.handle.resume();
  Expect(step == 1, "it runs to its first wait");
  task.handle.resume();
  Expect(step == 2 && task.handle.done(), "and on to its end");
  task.handle.destroy();

  std::printf(failures ? "%d failure(s)\n" : "web compat: all passed\n", failures);
  return failures ? 1 : 0;
}
