#pragma once
// Memory for the objects the frame visits by the thousand (actors, tree nodes): carved from 2 MB
// blocks that the system is asked to back with huge pages, so that ten thousand actors share a
// handful of address-translation entries instead of needing one for nearly each, and rounded to
// whole cache lines. Freed memory is kept for objects of the same size class, lowest address first.

#include <cstddef>

namespace tessary::block_pool {

// Never null: when no block can be had, the usual operator new serves.
void *allocate(std::size_t size);
// `size` is the size given to allocate.
void release(void *memory, std::size_t size) noexcept;
// False in sanitizer builds, where every object is allocated on its own so that they watch it.
bool pooling();

}  // namespace tessary::block_pool
