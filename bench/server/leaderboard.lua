-- wrk script: each connection reads the leaderboard around one seeded player.
-- TOKENS names a file of session tokens, one a line.
local tokens = {}
for line in io.lines(os.getenv("TOKENS")) do
    tokens[#tokens + 1] = line
end
local counter = 0

function setup(thread)
    thread:set("offset", counter)
    counter = counter + 1
end

function init()
    n = offset
end

function request()
    n = n + 7
    return wrk.format("POST", "/v1/leaderboard/around-player",
        {["Content-Type"] = "application/json", ["X-Session-Token"] = tokens[(n % #tokens) + 1]},
        '{"statisticName":"XP","maxResults":10}')
end
