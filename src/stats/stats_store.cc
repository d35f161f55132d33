#include "stats/stats_store.h"

#include "run/error_log.h"

namespace ornix {

struct StatsStore::Impl {
  std::deque<ClientStat> computers;
  std::deque<ClientStat> users;
  std::deque<ClientStat> groups;
  std::deque<ClientStat> placeholders;
  std::vector<GroupStat*> userGroups;
  std::vector<GroupStat*> computerGroups;
};

StatsStore::StatsStore() : impl_(std::make_unique<Impl>()) {}
StatsStore::~StatsStore() = default;

GroupStat& StatsStore::addGroup(ClientList list, std::string_view name) {
  GroupStat& group = impl_->groups.emplace_back();
  group.name = name;
  (list == ClientList::kUsers ? impl_->userGroups : impl_->computerGroups).push_back(&group);
  return group;
}

void StatsStore::addMember(GroupStat& group, std::string_view name, std::string_view alias) {
  ClientStat& placeholder = impl_->placeholders.emplace_back();
  placeholder.name = name;
  placeholder.alias = alias;
  group.members.push_back(&placeholder);
}

void StatsStore::newrec(std::string_view, ClientList, const LogEntry&, bool, ErrorLog&) {}

const std::deque<ClientStat>& StatsStore::computers() const { return impl_->computers; }
const std::deque<ClientStat>& StatsStore::users() const { return impl_->users; }
const std::vector<GroupStat*>& StatsStore::userGroups() const { return impl_->userGroups; }
const std::vector<GroupStat*>& StatsStore::computerGroups() const {
  return impl_->computerGroups;
}

std::string_view StatsStore::siteText(uint32_t) const { return {}; }

void StatsStore::sortGroupMembers(int32_t) {}

}  // namespace ornix
