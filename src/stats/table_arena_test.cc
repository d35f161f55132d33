#include "stats/table_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace ornix {
namespace {

struct Block {
  char* at;
  size_t bytes;
};

// No two blocks in use share a byte: each is filled with a mark of its own
// and checked after all are taken.
void expectApart(std::vector<Block> blocks) {
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
  for (size_t i = 1; i < blocks.size(); ++i) {
    ASSERT_LE(blocks[i - 1].at + blocks[i - 1].bytes, blocks[i].at) << i;
  }
}

TEST(TableArenaTest, BlocksAreAlignedApartAndWritable) {
  TableArena arena;
  std::vector<Block> blocks;
  // Sizes from below a cache line to beyond the first regions' size.
  for (const size_t bytes : {1, 48, 64, 65, 1000, 4096, 12 << 10, 3 << 20, 100, 9 << 20, 64}) {
    char* at = static_cast<char*>(arena.allocate(bytes));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(at) % 64) << bytes;
    std::memset(at, static_cast<int>(blocks.size() + 1), bytes);
    blocks.push_back(Block{at, bytes});
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    EXPECT_EQ(static_cast<char>(i + 1), block.at[0]);
    EXPECT_EQ(static_cast<char>(i + 1), block.at[block.bytes - 1]);
  }
  expectApart(blocks);
}

// Blocks given back join into larger ones: the room that many small blocks
// took serves one large block, with nothing more taken from the system.
TEST(TableArenaTest, ReleasedBlocksServeLargerOnes) {
  TableArena arena;
  std::vector<void*> small;
  for (int i = 0; i < 1000; ++i) small.push_back(arena.allocate(48 << 10));  // 64 KiB blocks
  const size_t regions = arena.regionBytes();
  for (void* block : small) arena.release(block, 48 << 10);
  void* large = arena.allocate(32 << 20);
  EXPECT_EQ(regions, arena.regionBytes());
  arena.release(large, 32 << 20);
  // Out of order, with sizes mixed, and taken again: no block overlaps
  // another (each keeps what was written into it).
  for (int round = 0; round < 3; ++round) {
    std::vector<Block> mixed;
    for (int i = 0; i < 3000; ++i) {
      const size_t bytes = size_t{64} << (i * 7 % 9);
      mixed.push_back(Block{static_cast<char*>(arena.allocate(bytes)), bytes});
      std::memset(mixed.back().at, i % 251, bytes);
    }
    for (size_t i = 0; i < mixed.size(); ++i) {
      const size_t k = (i * 7919) % mixed.size();
      const Block& block = mixed[k];
      ASSERT_EQ(static_cast<char>(k % 251), block.at[0]) << k;
      ASSERT_EQ(static_cast<char>(k % 251), block.at[block.bytes - 1]) << k;
      arena.release(block.at, block.bytes);
    }
  }
  EXPECT_EQ(regions, arena.regionBytes());
  arena.releaseAll();
  EXPECT_EQ(0u, arena.regionBytes());
  EXPECT_NE(nullptr, arena.allocate(64));  // and it serves again
}

// The merge grows tables on several threads at once, each through a stock
// of its own or straight from the arena: blocks stay apart and keep what
// was written.
TEST(TableArenaTest, ThreadsTakeAndGiveBackAtOnce) {
  for (const bool stocked : {false, true}) {
    SCOPED_TRACE(stocked ? "through stocks" : "from the arena");
    TableArena arena;
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<ArenaStock>> stocks;
    for (int t = 0; t < kThreads; ++t) stocks.push_back(std::make_unique<ArenaStock>(arena));
    const auto allocate = [&](int t, size_t bytes) {
      return static_cast<char*>(stocked ? stocks[t]->allocate(bytes) : arena.allocate(bytes));
    };
    const auto release = [&](int t, const Block& block) {
      if (stocked) {
        stocks[t]->release(block.at, block.bytes);
      } else {
        arena.release(block.at, block.bytes);
      }
    };
    std::vector<std::vector<Block>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 2000; ++i) {
          // Up to 64 KiB: past the largest blocks a stock keeps.
          const size_t bytes = size_t{64} << (i % 11);
          const Block block{allocate(t, bytes), bytes};
          std::memset(block.at, t, bytes);
          if (i % 3 == 0) {
            release(t, block);
          } else {
            kept[t].push_back(block);
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<Block> all;
    for (int t = 0; t < kThreads; ++t) {
      for (const Block& block : kept[t]) {
        EXPECT_EQ(static_cast<char>(t), block.at[0]);
        EXPECT_EQ(static_cast<char>(t), block.at[block.bytes - 1]);
        all.push_back(block);
      }
    }
    expectApart(all);
  }
}

// A stock gives the arena back every block it held, used or not: once the
// blocks of a region's first 24 MiB are all back, they join into one that
// serves a block of 16 MiB (the 8 MiB left above them could not), with no
// region more taken from the system.
TEST(TableArenaTest, AStockGivesBackAllItHeld) {
  TableArena arena;
  constexpr size_t kBlock = 16 << 10;
  std::vector<void*> blocks;
  {
    ArenaStock stock(arena);
    // The first region's 2 MiB, then a region's first 24 MiB.
    for (size_t i = 0; i < (size_t{26} << 20) / kBlock; ++i)
      blocks.push_back(stock.allocate(kBlock));
    // The blocks at the region's start go back last: those the stock
    // still holds at its end.
    const size_t inFirstRegion = (size_t{2} << 20) / kBlock;
    std::reverse(blocks.begin() + inFirstRegion, blocks.end());
    for (void* block : blocks) stock.release(block, kBlock);
  }
  const size_t regions = arena.regionBytes();
  arena.allocate(size_t{16} << 20);
  EXPECT_EQ(regions, arena.regionBytes());
}

}  // namespace
}  // namespace ornix
