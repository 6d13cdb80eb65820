-- Switch-heavy code: a small stack-machine interpreter running a counting loop.
local code = {
  0, 5,  -- push 5
  0, 7,  -- push 7
  1,     -- add
  5,     -- xor counter
  6,     -- dup
  8,     -- shift
  1,     -- add
  2,     -- into acc
  3,     -- count
  4, 1,  -- loop to the start
  9,     -- stop
}

local function run(limit)
  local stack = {}
  local pc, sp, acc, counter = 1, 0, 0, 0
  while true do
    local op = code[pc]
    pc = pc + 1
    if op == 0 then
      sp = sp + 1
      stack[sp] = code[pc]
      pc = pc + 1
    elseif op == 1 then
      stack[sp - 1] = stack[sp - 1] + stack[sp]
      sp = sp - 1
    elseif op == 2 then
      acc = (acc * 3 + stack[sp]) & 0xFFFFF
      sp = sp - 1
    elseif op == 3 then
      counter = counter + 1
    elseif op == 4 then
      if counter < limit then pc = code[pc] else pc = pc + 1 end
    elseif op == 5 then
      stack[sp] = stack[sp] ~ counter
    elseif op == 6 then
      stack[sp + 1] = stack[sp]
      sp = sp + 1
    elseif op == 7 then
      sp = sp - 1
    elseif op == 8 then
      stack[sp] = stack[sp] >> 1
    else
      return acc
    end
  end
end

io.write(string.format("acc %d\n", run(2000000)))
