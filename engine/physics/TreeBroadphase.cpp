#include "engine/physics/TreeBroadphase.h"

#include <algorithm>

#include "engine/physics/PairList.h"
#include "engine/physics/PairSearch.h"

namespace fl {

namespace {
// The trees' lists of proxies by stage, linked through each proxy.
void Append(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
}  // namespace

TreeBroadphase::TreeBroadphase(PairList& pairs, PairSearch& search)
    : btDbvtBroadphase(&pairs), pairs_(pairs), search_(search) {
  // A moved or new object is not looked at for pairs on the spot: the search does it.
  m_deferedcollide = true;
}

void TreeBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  KeepTreesTidy();
  search_.Run(pairs_, dispatcher);
}

void TreeBroadphase::KeepTreesTidy() {
  // Bullet's collide() without its pair finding and its clean-up of the pairs it found.
  m_sets[DYNAMIC_SET].optimizeIncremental(1 + (m_sets[DYNAMIC_SET].m_leaves * m_dupdates) / 100);
  if (m_fixedleft) {
    const int count = 1 + (m_sets[FIXED_SET].m_leaves * m_fupdates) / 100;
    m_sets[FIXED_SET].optimizeIncremental(count);
    m_fixedleft = std::max(0, m_fixedleft - count);
  }
  // The proxies that have not moved for a round of stages go over to the fixed tree.
  m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
  btDbvtProxy* current = m_stageRoots[m_stageCurrent];
  if (current) {
    do {
      btDbvtProxy* next = current->links[1];
      Unlink(current, m_stageRoots[current->stage]);
      Append(current, m_stageRoots[STAGECOUNT]);
      m_sets[DYNAMIC_SET].remove(current->leaf);
      const btDbvtVolume volume = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
      current->leaf = m_sets[FIXED_SET].insert(volume, current);
      current->stage = STAGECOUNT;
      current = next;
    } while (current);
    m_fixedleft = m_sets[FIXED_SET].m_leaves;
  }
  ++m_pid;
  m_needcleanup = false;
  m_updates_ratio = m_updates_call > 0 ? btScalar(m_updates_done) / btScalar(m_updates_call) : 0;
  m_updates_done /= 2;
  m_updates_call /= 2;
}

}  // namespace fl
