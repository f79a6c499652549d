#include <gtest/gtest.h>

// CTest counts an entry as skipped by this exit code (TestEntries.cmake): every test that ran
// skipped itself and none failed. A failure keeps GoogleTest's own non-zero code, so a failing
// test can never pass as skipped.
constexpr int kAllSkipped = 77;

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (result == 0 && run.test_to_run_count() > 0 &&
      run.skipped_test_count() == run.test_to_run_count())
    return kAllSkipped;
  return result;
}
