#pragma once
// TimedList: things to do at a game time later on (an object to remove, one to release to its
// pool), kept in the order they were asked. The list remembers its earliest due time, so a frame
// before it costs one comparison: the waits are seconds long (a shot's end, a spark's), and the
// list would otherwise be read on every frame until then.
//
// Entry is a struct with a `Ref<GameObject> object` and a `double due`; an entry whose object
// went meanwhile is dropped at the next walk.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace mf {

template <class Entry>
class TimedList {
 public:
  /// A due time this close after the clock counts as come (the clock adds up frame times).
  static constexpr double kSlack = 1e-6;

  void Add(Entry entry) {
    earliest_ = std::min(earliest_, entry.due);
    entries_.push_back(std::move(entry));
  }

  /// Takes out every entry due by `now`, in the order they were added, handing each to `take`
  /// (an entry whose object went is dropped unseen). `take` must not add to this list.
  template <class Take>
  void TakeDue(double now, Take&& take) {
    if (entries_.empty() || earliest_ > now + kSlack) return;
    earliest_ = std::numeric_limits<double>::infinity();
    std::erase_if(entries_, [&](Entry& e) {
      if (!e.object) return true;
      if (e.due > now + kSlack) {
        earliest_ = std::min(earliest_, e.due);
        return false;
      }
      take(e);
      return true;
    });
  }

 private:
  std::vector<Entry> entries_;
  // The earliest due of entries_ (or earlier: it is worked out again as they are walked).
  double earliest_ = std::numeric_limits<double>::infinity();
};

}  // namespace mf
