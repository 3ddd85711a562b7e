// The table of this process's queues. Handles come from a counter and are
// never 0 and never given out twice, so a handle that a reader still holds
// after its queue was closed can never name another queue. The table is
// allocated once and never freed: readers may still wait on its queues
// while the process exits.
#include "host/queues_table.h"

#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "host/queues_name.h"
#include "host/user_notices.h"
#include "os2/errors.h"

namespace platform::host {
namespace {

// Queue handles count up from here (0 is no queue).
constexpr HQUEUE kFirstQueueHandle = 1;

struct Entry {
  std::shared_ptr<Queue> queue;
  std::string name;
  NameClaim claim;  // none for a queue whose name could not be claimed
};

struct Table {
  std::mutex mutex;
  std::map<HQUEUE, Entry> entries;
  HQUEUE nextHandle = kFirstQueueHandle;
};

Table& TheTable() {
  static Table* table = new Table;  // lives as long as the process
  return *table;
}

HQUEUE NewHandleLocked(Table& table) {
  HQUEUE handle;
  do {
    handle = table.nextHandle++;
  } while (handle == NULLHANDLE || table.entries.count(handle) != 0);
  return handle;
}

APIRET ClaimError(ClaimOutcome outcome) {
  return outcome == ClaimOutcome::kTaken ? ERROR_QUE_DUPLICATE : ERROR_QUE_NO_MEMORY;
}

// Called with the table's mutex held.
bool NamedLocked(const Table& table, const std::string& canonicalName) {
  for (const auto& [handle, entry] : table.entries)
    if (entry.name == canonicalName) return true;
  return false;
}

// Where no name can be claimed on the desktop, the queue is still made,
// known to this process only: whatever this process starts still has its
// end reported. The user hears why.
void NoticeUnclaimedName(const std::string& canonicalName, const std::string& whyNot) {
  AddUserNotice("The queue name " + canonicalName +
                " cannot be reserved on this desktop: no private folder for it can be made (" +
                whyNot + "). The ends of the programs started here are still reported.");
}

}  // namespace

APIRET CreateQueue(const std::string& canonicalName, QueueOrder order, HQUEUE* handle) {
  Table& table = TheTable();
  try {
    Entry entry{std::make_shared<Queue>(order), canonicalName, NameClaim{}};
    std::lock_guard lock(table.mutex);
    if (NamedLocked(table, canonicalName)) return ERROR_QUE_DUPLICATE;
    std::string whyNot;
    ClaimOutcome outcome = entry.claim.Claim(canonicalName, &whyNot);
    if (outcome == ClaimOutcome::kNoDirectory)
      NoticeUnclaimedName(canonicalName, whyNot);
    else if (outcome != ClaimOutcome::kClaimed)
      return ClaimError(outcome);
    HQUEUE newHandle = NewHandleLocked(table);
    table.entries.emplace(newHandle, std::move(entry));
    *handle = newHandle;
    return NO_ERROR;
  } catch (const std::bad_alloc&) {
    return ERROR_QUE_NO_MEMORY;
  }
}

std::shared_ptr<Queue> FindQueue(HQUEUE handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  return it == table.entries.end() ? nullptr : it->second.queue;
}

std::shared_ptr<Queue> FindQueueByName(const std::string& canonicalName) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  for (auto& [handle, entry] : table.entries)
    if (entry.name == canonicalName) return entry.queue;
  return nullptr;
}

std::shared_ptr<Queue> RemoveQueue(HQUEUE handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it == table.entries.end()) return nullptr;
  auto queue = std::move(it->second.queue);
  table.entries.erase(it);  // gives up the name
  return queue;
}

}  // namespace platform::host
