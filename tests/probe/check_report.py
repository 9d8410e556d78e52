"""The ok/FAIL lines the probe's table checks print, one a case, with the problems under each."""


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, problems):
        if problems:
            self.failures += 1
            print("FAIL %s" % name)
            for p in problems:
                print("     %s" % p)
        else:
            print("ok   %s" % name)
