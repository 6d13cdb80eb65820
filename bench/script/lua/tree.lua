-- Pointer walking over heap nodes: a binary search tree, searched, then dropped.
local seed = 7

local function nextRandom()
  seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
  return (seed >> 8) & 0xFFFF
end

local function insert(root, key)
  local node = root
  while node do
    if key == node.key then
      node.count = node.count + 1
      return root
    end
    if key < node.key then
      if not node.left then break end
      node = node.left
    else
      if not node.right then break end
      node = node.right
    end
  end
  local fresh = {key = key, count = 1, left = false, right = false}
  if not node then return fresh end
  if key < node.key then node.left = fresh else node.right = fresh end
  return root
end

local function depthSum(node, depth)
  if not node then return 0 end
  return depth * node.count + depthSum(node.left, depth + 1) + depthSum(node.right, depth + 1)
end

local function countOf(node, key)
  while node do
    if key == node.key then return node.count end
    if key < node.key then node = node.left else node = node.right end
  end
  return 0
end

local check = 0
for _ = 1, 4 do
  local root = nil
  for _ = 1, 40000 do root = insert(root, nextRandom()) end
  local found = 0
  for _ = 1, 40000 do found = found + countOf(root, nextRandom()) end
  check = (check * 31 + depthSum(root, 1) + found) & 0xFFFFFFFF
end
io.write(string.format("tree check %d\n", check))
